/*
 * Exercises the keyboard commands, the menus' access keys and the hints by sending key and mouse
 * events to the program's real windows. The fixture builds a fresh program for each test, replaces
 * the picture-saving question with a counter and turns every reported error into a failure. Key
 * tests compare a key's effect with that of the menu item or mouse button it stands for. Hint
 * tests compute the expected words from the scene's step and the current switches, then compare
 * them with the status line. Steps inside the modal dialog are queued before the menu item that
 * opens it is triggered.
 */
#include <gtest/gtest.h>

#include "tests/support/TestHelpers.h"

#include <QApplication>
#include <QClipboard>
#include <QGuiApplication>
#include <QImage>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QSignalSpy>
#include <QStatusBar>
#include <QTest>
#include <QTimer>
#include <QToolTip>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "app/AccessKeys.h"
#include "app/BitmapImage.h"
#include "app/HelpWindow.h"
#include "app/Hints.h"
#include "app/KeyBindings.h"
#include "platform/ErrorReport.h"
#include "app/HintWords.h"
#include "scene/HintText.h"
#include "tests/support/BitmapPixels.h"
#include "tests/support/ProgramUnderTest.h"
#include "tests/support/Strings.h"

using app::AccessKeys;
using platform::SetErrorSink;
using scene::HintText;
using scene::Phase;

// The keys beside the mouse and the menu, the menus' access keys and the
// hints, on the real windows.

namespace {

const QChar kYeru(0x042B);  // Ы, on the key of S in the Russian layout
const QChar kEs(0x0421);    // С, on the key of C
const QChar kKa(0x041A);    // К, on the key of R
const QChar kShortI(0x0419);  // Й, on the key of Q

// One program per test, shown and active before the body starts. The error sink is global and is
// set once for the whole suite, so a test that wants to collect reports has to put its own sink in
// place and restore this one.
class Keys : public ::testing::Test {
public:
    static void SetUpTestSuite()
    {
        SetErrorSink([](const std::u16string& text) { ADD_FAILURE() << "reported: " << platform::ToUtf8(text); });
        // Tests close and hide windows; without this, closing the last one would end the
        // application in the middle of the suite.
        qApp->setQuitOnLastWindowClosed(false);
    }
    static void TearDownTestSuite() { SetErrorSink({}); }

protected:
    void SetUp() override
    {
        program_ = std::make_unique<ProgramUnderTest>();
        Form1 = program_->Form1;
        Form2 = program_->Form2;
        // Stands in for the question about a file name. It counts the requests and gives no name,
        // so saves_ shows that the command arrived without a file being chosen.
        Form1->SavePicture = [this]() -> std::optional<QString> {
            ++saves_;
            return std::nullopt;
        };
        ASSERT_TRUE(program_->Show());
        Form1->activateWindow();
        // Key clicks and shortcuts depend on the active window, so a test does not start until the
        // main window has become active.
        ASSERT_TRUE(QTest::qWaitForWindowActive(Form1));
    }
    void TearDown() override
    {
        // The timer is stopped first, so that no tick arrives while the windows are being
        // destroyed.
        Form1->Timer->SetEnabled(false);
        program_.reset();
    }

    // Turns a point of the picture into one of the main window. Mouse events go to the native
    // window, and Qt then finds the widget under the pointer as it does for a real mouse.
    QPoint InImage(int x, int y) { return Form1->Image->mapTo(Form1, QPoint(x, y)); }
    QWindow* Window() { return Form1->windowHandle(); }

    // Reads the switches from the controls themselves, so an expected hint follows whatever a test
    // has just ticked, chosen or started.
    scene::HintSwitches Now()
    {
        return {{Form2->Ch_SpeedUp->isChecked(), Form1->MPerfectLiquid->isChecked()}, Form1->Timer->Enabled()};
    }

    // Ticks or unticks "Подсказки" in the dialog the parameters item opens, and accepts.
    void SetHints(bool on)
    {
        // Triggering the item does not return until the dialog is closed, so the clicks are queued
        // beforehand and run in the dialog's event loop.
        QTimer::singleShot(0, [this, on] {
            Form2->Ch_Help->setChecked(on);
            Form2->SaveSetting->click();
        });
        Form1->MProperties->trigger();
        ASSERT_FALSE(Form2->isVisible());
        // The keyboard back to the main window, as the window manager gives it.
        Form1->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(Form1));
    }

    // A key with Ctrl, as the keyboard gives it: a Cyrillic letter too.
    void CtrlKey(Qt::Key key)
    {
        // A letter's key code in Qt equals the code of its capital, so the text can be made from
        // the key: 0x042B gives Ы.
        const QString text(QChar(static_cast<char16_t>(key)));
        QTest::sendKeyEvent(QTest::Press, Form1, key, text, Qt::ControlModifier);
        QTest::sendKeyEvent(QTest::Release, Form1, key, text, Qt::ControlModifier);
    }

    // The menu bar as painted now, for comparing its look with and without the underlines.
    QImage Bar()
    {
        return Form1->MainMenu->grab().toImage();
    }

    void Key(QEvent::Type type, Qt::Key key, Qt::KeyboardModifiers modifiers)
    {
        // Delivered straight to the main window with exactly the modifiers given, so that a test
        // can spell out each press and release of Alt.
        QKeyEvent event(type, key, modifiers);
        QApplication::sendEvent(Form1, &event);
    }

    std::unique_ptr<ProgramUnderTest> program_;
    int saves_ = 0;
    app::TForm1* Form1 = nullptr;
    settings::TForm2* Form2 = nullptr;
    scene::SceneState& Scene() { return program_->Scene(); }
};

// ---- each key against the handler it stands for ----

TEST_F(Keys, CtrlSSavesAsTheMenuItemDoes)
{
    Form1->MSave->trigger();
    ASSERT_EQ(saves_, 1);
    // The same physical key gives a different code in each layout, and both codes must act.
    for (const Qt::Key key : {Qt::Key_S, Qt::Key(kYeru.unicode())}) {
        SCOPED_TRACE(key);
        const int before = saves_;
        CtrlKey(key);
        EXPECT_EQ(saves_, before + 1);
    }
    // Without Ctrl the letter is no command.
    QTest::keyClick(Form1, Qt::Key_S);
    // One save from the menu item and one from each of the two key codes make three; the plain
    // letter adds none.
    EXPECT_EQ(saves_, 3);
}

TEST_F(Keys, CtrlCCopiesAsTheMenuItemDoes)
{
    Form1->SetInfoLine1(u"Скорость цилиндра равна:   1");
    for (const Qt::Key key : {Qt::Key_C, Qt::Key(kEs.unicode())}) {
        SCOPED_TRACE(key);
        // Emptied each round, so that the picture copied by the round before cannot pass for this
        // one.
        QGuiApplication::clipboard()->clear();
        CtrlKey(key);
        const QImage copied = QGuiApplication::clipboard()->image();
        ASSERT_EQ(copied.size(), QSize(810, 570));
        // QImage counts pictures of different formats as unequal, so the copy is brought to RGB32
        // before the pixels are compared.
        EXPECT_EQ(copied.convertToFormat(QImage::Format_RGB32), app::ImageOf(Scene().ExportBuffer));
    }
    // Without Ctrl the letter is no command.
    QGuiApplication::clipboard()->clear();
    QTest::keyClick(Form1, Qt::Key_C);
    EXPECT_TRUE(QGuiApplication::clipboard()->image().isNull());
    EXPECT_EQ(saves_, 0);
}

TEST_F(Keys, CtrlRStartsAndStopsTheRecordingAsTheMenuItemDoes)
{
    int offered = 0;
    // Counts how often a file name is asked for and gives none, so the recording ends without one.
    Form1->SaveAnimation = [&] {
        ++offered;
        return std::optional<QString>();
    };
    for (const Qt::Key key : {Qt::Key_R, Qt::Key(kKa.unicode())}) {
        SCOPED_TRACE(key);
        CtrlKey(key);
        EXPECT_TRUE(Form1->Recording());
        CtrlKey(key);
        EXPECT_FALSE(Form1->Recording());
    }
    // Two rounds of start and stop ask twice: once per recording, not once per key press.
    EXPECT_EQ(offered, 2);
    QTest::keyClick(Form1, Qt::Key_R);
    EXPECT_FALSE(Form1->Recording());
}

TEST_F(Keys, CtrlQEndsTheProgramAsExitDoes)
{
    for (const Qt::Key key : {Qt::Key_Q, Qt::Key(kShortI.unicode())}) {
        SCOPED_TRACE(key);
        // Made anew each round, so that the count of one belongs to this key alone.
        QSignalSpy quitting(qApp, &QCoreApplication::aboutToQuit);
        // Quitting closed the window the round before.
        EXPECT_EQ(RunUntilQuit([this, key] {
                      Form1->show();
                      Form1->activateWindow();
                      ASSERT_TRUE(QTest::qWaitForWindowActive(Form1));
                      CtrlKey(key);
                  }),
                  0);
        EXPECT_EQ(quitting.count(), 1);
    }
}

// One step of the dialogue with the timer's state before and after Space. Equal states mean that
// the key has to leave the timer alone.
struct SpaceRow {
    const char* name;
    Phase step;
    bool speedUp;
    bool timerBefore;
    bool timerAfter;
};

// Space is the right button where that button pauses and resumes; at every
// other step, the two where the right button steps back included, it does nothing.
TEST_F(Keys, SpaceIsTheRightButtonOnlyWhileTheAnimationRunsOrPauses)
{
    // Only the two rows at Running change the timer. While the animation runs Space pauses it, and
    // while it is paused Space resumes it. At Stopping and at step 9 the timer is on and has to
    // stay on.
    const std::vector<SpaceRow> rows{
        {"placing", Phase::Placing, false, false, false},
        {"velocity", Phase::Velocity, false, false, false},
        {"acceleration: the right button would go back", Phase::Acceleration, true, false, false},
        {"family", Phase::Family, false, false, false},
        {"family drawn: the right button would go back", Phase::FamilyDrawn, true, false, false},
        {"ready", Phase::Ready, false, false, false},
        {"running", Phase::Running, false, true, false},
        {"paused", Phase::Running, false, false, true},
        {"stopping, running", Phase::Stopping, false, true, true},
        {"past stopping, running", Phase{9}, false, true, true},
    };
    for (const SpaceRow& row : rows) {
        SCOPED_TRACE(row.name);
        // The step is set directly, without the clicks that lead to it, so each row stands on its
        // own.
        Scene().Step = row.step;
        Form2->Ch_SpeedUp->setChecked(row.speedUp);
        Form1->Timer->SetEnabled(row.timerBefore);
        // A marker text: if Space did anything that writes the second line, the text would no
        // longer be there.
        Form1->SetInfoLine2(u"kept");
        const QImage picture = PixelsOf(Form1->Area().Picture());
        QTest::keyClick(Form1, Qt::Key_Space);
        EXPECT_EQ(Scene().Step, row.step);
        EXPECT_EQ(Form1->Timer->Enabled(), row.timerAfter);
        EXPECT_EQ(Form1->I_L2->text(), "kept");
        EXPECT_EQ(PixelsOf(Form1->Area().Picture()), picture);
        // The right button does the same here.
        if (row.step == Phase::Running) {
            // Space has just switched the timer, so a right click that does the same has to bring
            // it back: on, off by Space, on again by the button.
            QTest::mouseClick(Window(), Qt::RightButton, {}, InImage(300, 300));
            EXPECT_EQ(Form1->Timer->Enabled(), row.timerBefore);
        }
        // Stopped before the next row, so that no tick changes the scene while that row is being
        // set up.
        Form1->Timer->SetEnabled(false);
    }
}

TEST_F(Keys, F1OpensTheHelpAndEscClosesIt)
{
    // The help window does not exist until it is first asked for.
    EXPECT_EQ(Form1->Help(), nullptr);
    QTest::keyClick(Form1, Qt::Key_F1);
    app::HelpWindow* help = Form1->Help();
    ASSERT_NE(help, nullptr);
    EXPECT_TRUE(help->isVisible());
    EXPECT_EQ(help->windowTitle(), "Справка");
    EXPECT_EQ(help->Parts().size(), 6);
    ASSERT_TRUE(QTest::qWaitForWindowActive(help));
    QTest::keyClick(help, Qt::Key_Escape);
    EXPECT_FALSE(help->isVisible());
    // The help opens again, the same window.
    Form1->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(Form1));
    QTest::keyClick(Form1, Qt::Key_F1);
    // Esc only hides the window. The same pointer shows that it was neither destroyed nor made a
    // second time.
    EXPECT_EQ(Form1->Help(), help);
    EXPECT_TRUE(help->isVisible());
    help->close();
}

// Three clicks during a run take the dialogue past Stopping, where the mouse
// does nothing; Esc, after closing the help that is open, starts anew with
// the cylinder under the pointer.
TEST_F(Keys, EscClosesTheHelpFirstThenStartsANewExperiment)
{
    QTest::mouseMove(Window(), InImage(400, 300));
    QTest::mouseClick(Window(), Qt::LeftButton, {}, InImage(400, 300));
    QTest::mouseMove(Window(), InImage(450, 280));
    QTest::mouseClick(Window(), Qt::LeftButton, {}, InImage(450, 280));
    QTest::mouseMove(Window(), InImage(455, 285));
    QTest::mouseClick(Window(), Qt::LeftButton, {}, InImage(455, 285));
    QTest::mouseMove(Window(), InImage(460, 290));
    ASSERT_EQ(Scene().Step, Phase::Running);
    // Each click waits 700 ms first, longer than Qt's usual double-click interval, so that the
    // three arrive as separate clicks and not as a double click.
    for (int i = 0; i < 3; ++i)
        QTest::mouseClick(Window(), Qt::LeftButton, {}, InImage(460, 290), 700);
    ASSERT_EQ(Scene().Step, Phase{9});
    ASSERT_TRUE(Form1->Timer->Enabled());

    QTest::keyClick(Form1, Qt::Key_F1);
    // The main window is made active again while the help stays open, so that Esc reaches the main
    // window and not the help.
    Form1->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(Form1));
    // At this step a move does not place the cylinder; the position is only picked up when the
    // second Esc starts the new experiment.
    QTest::mouseMove(Window(), InImage(200, 150));
    QTest::keyClick(Form1, Qt::Key_Escape);
    EXPECT_FALSE(Form1->Help()->isVisible());
    EXPECT_EQ(Scene().Step, Phase{9}) << "the first Esc only closes the help";

    QTest::keyClick(Form1, Qt::Key_Escape);
    EXPECT_EQ(Scene().Step, Phase::Placing);
    EXPECT_FALSE(Form1->Timer->Enabled());
    // A new experiment clears the whole state: step, timer, time and second line. The cylinder
    // takes the pointer's place at once, with no further move.
    EXPECT_EQ(Scene().Time, 0.0);
    EXPECT_TRUE(Form1->I_L2->text().isEmpty());
    EXPECT_EQ(Scene().CylinderX, 200);
    EXPECT_EQ(Scene().CylinderY, 150);
    EXPECT_EQ(Form1->I_L1->text(), "200 : 150");

    // The cylinder follows the pointer again, which shows that the placing step really works and
    // is not merely set.
    QTest::mouseMove(Window(), InImage(600, 400));
    EXPECT_EQ(Scene().CylinderX, 600);
    EXPECT_EQ(Form1->I_L1->text(), "600 : 400");
}

// ---- access keys ----

TEST(AccessKeysMarked, TheFirstLetterNotTaken)
{
    // The letters in taken are in lower case, and so is the key expected back. A null key means
    // that no letter was left to mark.
    struct Row {
        const char* text;
        QString taken;
        const char* marked;
        QChar key;
    };
    // With ф taken, "Файл" gets its mark on the next letter, а. In "Ctrl 1" all four letters are
    // taken, and neither the space nor the digit is used instead, so the text stays unmarked.
    const std::vector<Row> rows{
        {"Файл", "", "&Файл", u'ф'},
        {"Файл", "ф", "Ф&айл", u'а'},
        {"Вязкая жидкость", "в", "В&язкая жидкость", u'я'},
        {"Ctrl 1", "ctrl", "Ctrl 1", QChar()},
        {"2 A", "", "2 &A", u'a'},
        {"", "", "", QChar()},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.text);
        QSet<QChar> taken;
        for (QChar c : row.taken)
            taken.insert(c);
        // The set is both input and output: the letter chosen is added to it, so that calling this
        // for one item after another gives them different keys.
        const QString marked = AccessKeys::Marked(QString::fromUtf8(row.text), taken);
        EXPECT_EQ(marked, QString::fromUtf8(row.marked));
        EXPECT_EQ(AccessKeys::KeyOf(marked), row.key);
        // A chosen key has to be in the set afterwards; where none was chosen, no null character
        // may have been added.
        EXPECT_EQ(taken.contains(row.key), !row.key.isNull());
    }
    // A doubled ampersand is a literal one, so in "&&&" the third marks what follows it, here a
    // space. In the next case the pair marks nothing.
    EXPECT_EQ(AccessKeys::KeyOf("Rock &&& Roll"), u' ');
    EXPECT_EQ(AccessKeys::KeyOf("A && B"), QChar());
}

TEST_F(Keys, EveryMenuHasDistinctAccessKeys)
{
    // The bar counts as a menu of its own: keys have to differ within one menu, but the same
    // letter may occur in two.
    for (QWidget* menu : std::initializer_list<QWidget*>{Form1->MainMenu, Form1->MFile, Form1->MSetting}) {
        QSet<QChar> keys;
        for (QAction* action : menu->actions()) {
            // A separator has no text and so no key.
            if (action->isSeparator())
                continue;
            const QChar key = AccessKeys::KeyOf(action->text());
            EXPECT_FALSE(key.isNull()) << action->text().toStdString();
            EXPECT_FALSE(keys.contains(key)) << action->text().toStdString();
            keys.insert(key);
        }
    }
}

TEST_F(Keys, AccessKeysAreUnderlinedOnlyWhileAltIsHeld)
{
    // Without Alt the bar looks as one with the plain texts.
    QWidget host;
    // The comparison is pixel for pixel, so the plain bar needs the same font and, below, the same
    // size as the real one.
    host.setFont(Form1->font());
    QMenuBar plain(&host);
    plain.addMenu(QStringLiteral("Файл"));
    plain.addMenu(QStringLiteral("Настройки"));
    plain.addMenu(QStringLiteral("Вид"));
    plain.resize(Form1->MainMenu->size());
    const QImage before = Bar();
    EXPECT_EQ(before, plain.grab().toImage());

    Key(QEvent::KeyPress, Qt::Key_Alt, Qt::AltModifier);
    EXPECT_TRUE(Form1->MenuAccessKeys().AltHeld());
    EXPECT_NE(Bar(), before);
    // Another key before the release keeps the bar from the keyboard.
    Key(QEvent::KeyPress, Qt::Key_Shift, Qt::AltModifier | Qt::ShiftModifier);
    Key(QEvent::KeyRelease, Qt::Key_Shift, Qt::AltModifier);
    // The release of Alt carries no modifier, since a key event tells the state after the key has
    // gone up.
    Key(QEvent::KeyRelease, Qt::Key_Alt, Qt::NoModifier);
    EXPECT_FALSE(Form1->MenuAccessKeys().AltHeld());
    EXPECT_EQ(Bar(), before);
}

// ---- the hints ----

bool TooltipShows(QWidget* widget)
{
    // Hides a tooltip left from an earlier check, which could otherwise be taken for this
    // widget's.
    QToolTip::hideText();
    QHelpEvent event(QEvent::ToolTip, QPoint(2, 2), widget->mapToGlobal(QPoint(2, 2)));
    QApplication::sendEvent(widget, &event);
    // Both conditions are needed: something must be visible, and it must be this widget's own
    // text.
    const bool shown = QToolTip::isVisible() && QToolTip::text() == widget->toolTip();
    QToolTip::hideText();
    return shown;
}

TEST_F(Keys, HintsShowOnlyWhileTicked)
{
    // The size without hints, which the window has to grow from and later return to exactly.
    const QSize size = Form1->size();
    EXPECT_EQ(Form1->ShownHints().Line(), nullptr);
    EXPECT_TRUE(Form1->Image->toolTip().isEmpty());

    // The dialog's tooltips follow the check box at once.
    bool offShows = true, onShows = false;
    // Both results start at the value that fails, so the checks after the dialog also fail if
    // these steps never run.
    QTimer::singleShot(0, [&] {
        offShows = TooltipShows(Form2->Edit_Width) || TooltipShows(Form2->Ch_Help);
        Form2->Ch_Help->setChecked(true);
        onShows = TooltipShows(Form2->Edit_Width) && TooltipShows(Form2->Ch_Help);
        Form2->SaveSetting->click();
    });
    Form1->MProperties->trigger();
    EXPECT_FALSE(offShows);
    EXPECT_TRUE(onShows);

    // The window grows by the status line, which reads the hint for placing.
    QLabel* line = Form1->ShownHints().Line();
    ASSERT_NE(line, nullptr);
    EXPECT_TRUE(Form1->statusBar()->isVisible());
    EXPECT_EQ(Form1->width(), size.width());
    EXPECT_EQ(Form1->height(), size.height() + Form1->statusBar()->sizeHint().height());
    // Equal limits keep the window at a fixed size after it has grown.
    EXPECT_EQ(Form1->minimumSize(), Form1->maximumSize());
    EXPECT_EQ(line->text(), app::HintWords(HintText(Phase::Placing, Now())));
    EXPECT_EQ(Form1->Image->toolTip(), line->text());

    SetHints(false);
    EXPECT_EQ(Form1->size(), size);
    EXPECT_EQ(Form1->minimumSize(), size);
    EXPECT_EQ(Form1->maximumSize(), size);
    EXPECT_FALSE(Form1->statusBar()->isVisible());
    EXPECT_TRUE(Form1->Image->toolTip().isEmpty());
    EXPECT_FALSE(TooltipShows(Form2->Edit_Width));
}

// Through a whole experiment, by mouse and keys, the line tells of the step the machine is at.
TEST_F(Keys, TheHintFollowsEveryEvent)
{
    // The line does not exist while the hints are off, so they are switched on before it is
    // fetched.
    SetHints(true);
    QLabel* line = Form1->ShownHints().Line();
    ASSERT_NE(line, nullptr);
    std::vector<Phase> seen;
    // Called after each event. It works out the hint afresh from the present step and switches,
    // and records the step for the check at the end.
    const auto expectCurrent = [&] {
        EXPECT_EQ(line->text(), app::HintWords(HintText(Scene().Step, Now()))) << scene::StepNumber(Scene().Step);
        seen.push_back(Scene().Step);
    };
    QTest::mouseMove(Window(), InImage(200, 300));
    expectCurrent();
    QTest::mouseClick(Window(), Qt::LeftButton, {}, InImage(200, 300));
    expectCurrent();
    QTest::mouseMove(Window(), InImage(500, 300));
    expectCurrent();
    QTest::mouseClick(Window(), Qt::LeftButton, {}, InImage(500, 300));
    expectCurrent();
    // One pixel is enough: what counts here is that a move event comes after the click.
    QTest::mouseMove(Window(), InImage(501, 300));
    expectCurrent();
    QTest::mouseClick(Window(), Qt::LeftButton, {}, InImage(501, 300));
    expectCurrent();
    QTest::mouseMove(Window(), InImage(502, 300));
    ASSERT_EQ(Scene().Step, Phase::Running);
    expectCurrent();
    // Kept to show that the pause changes the words and that resuming brings back the very same
    // ones.
    const QString running = line->text();
    QTest::keyClick(Form1, Qt::Key_Space);
    expectCurrent();
    EXPECT_NE(line->text(), running);
    EXPECT_TRUE(line->text().startsWith("Пауза")) << line->text().toStdString();
    QTest::mouseClick(Window(), Qt::RightButton, {}, InImage(502, 300));
    expectCurrent();
    EXPECT_EQ(line->text(), running);
    // A left click during the run, followed by a move, leads back to placing.
    QTest::mouseClick(Window(), Qt::LeftButton, {}, InImage(502, 300));
    expectCurrent();
    QTest::mouseMove(Window(), InImage(503, 300));
    expectCurrent();
    EXPECT_EQ(seen.back(), Phase::Placing);
    // The fluid mode chosen in the menu counts at once.
    Scene().Step = Phase::Family;
    QTimer::singleShot(0, [this] { Form2->SaveSetting->click(); });
    Form1->MViscousFluid->trigger();
    expectCurrent();
    // Here the switches are written out, with the ideal fluid off, so the check does not rest on
    // what the menu reports.
    EXPECT_EQ(line->text(), app::HintWords(HintText(Phase::Family, {{false, false}, false})));
    Scene().Step = Phase::Placing;
}

}  // namespace
