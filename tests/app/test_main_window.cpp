/*
 * Checks the main window as the user meets it: activation, layout, menu, ways to exit, and the
 * animation that goes on while the settings dialog is open. The tests share a fixture that
 * supplies the two windows, the scene and a list of reported errors. Choose takes a menu item and
 * a function whose checks run while the dialog is open, and Until waits for a condition while
 * events go on being handled. Tests of the running animation begin with StartAnimation and measure
 * progress by the scene's time instead of the clock.
 */
#include "tests/app/WindowsFixture.h"

#include "app/KeysShownMenu.h"
#include "tests/support/Strings.h"
#include "tests/support/BitmapPixels.h"

using app::TForm1;
using platform::RGBColor;
using platform::SetErrorSink;
using platform::TColor;
using scene::Phase;

// The main window: its start-up, layout and menu, and the animation behind the dialog.

namespace {

// ---- Start-up and activation ----

TEST_F(Windows, ActivationRunsOnceWhateverShowsTheWindowAgain)
{
    EXPECT_EQ(Form1->ActivationCount(), 1);
    // A cylinder placed by a move: the picture must survive what follows.
    QTest::mouseMove(Window(), InImage(200, 200));
    // A copy of its own, so that later drawing cannot change what the picture is compared with.
    const QImage drawn = PixelsOf(Form1->Area().Picture()).copy();
    // Makes sure the cylinder was drawn; two blank pictures would also be equal.
    ASSERT_GT(CountPixels(drawn, platform::clRed), 0);

    Form1->hide();
    Form1->show();
    Choose(Form1->MProperties, [] {});
    Form1->activateWindow();
    // Handles the events still waiting, so that a late second activation would be counted before
    // the check.
    QCoreApplication::processEvents();

    EXPECT_EQ(Form1->ActivationCount(), 1);
    EXPECT_EQ(PixelsOf(Form1->Area().Picture()), drawn);
}

// ---- Layout of the main window ----

TEST_F(Windows, MainWindowFrame)
{
    EXPECT_EQ(Form1->pos(), QPoint(159, 57));
    EXPECT_EQ(Form1->windowTitle(), "Движение цилиндра в идеальной жидкости");
    // The client area lies right under the menu bar and fills the rest.
    EXPECT_EQ(Form1->Client->geometry(), QRect(0, Form1->MainMenu->geometry().bottom() + 1, 819, 630));
    EXPECT_EQ(Form1->size(), QSize(819, Form1->MainMenu->height() + 630));
    // The same lower and upper limit means that the window cannot be resized.
    EXPECT_EQ(Form1->minimumSize(), Form1->size());
    EXPECT_EQ(Form1->maximumSize(), Form1->size());
    const Qt::WindowFlags flags = Form1->windowFlags();
    EXPECT_TRUE(flags & Qt::WindowMinimizeButtonHint);
    EXPECT_TRUE(flags & Qt::WindowCloseButtonHint);
    EXPECT_FALSE(flags & Qt::WindowMaximizeButtonHint);
    EXPECT_EQ(Form1->font().family(), "Liberation Sans");
    EXPECT_EQ(Form1->font().pixelSize(), 11);
}

TEST_F(Windows, MainWindowControls)
{
    TForm1* f = Form1;
    ExpectPlacements({
        {"Information", f->Information, f->Client, {0, -1, 819, 50}},
        {"I_L1", f->I_L1, f->Information, {8, 4, -1, 17}},
        {"I_L2", f->I_L2, f->Information, {8, 24, -1, 17}},
        {"Image", f->Image, f->Client, {4, 54, 810, 570}},
    });
    EXPECT_TRUE(f->Information->isVisible());
    EXPECT_EQ(f->Information->BorderStyle(), widgets::TPanel::Border::Single);
    for (QLabel* line : {f->I_L1, f->I_L2}) {
        EXPECT_EQ(line->font().family(), "Liberation Serif");
        EXPECT_EQ(line->font().pixelSize(), 15);
        EXPECT_EQ(line->palette().color(QPalette::WindowText), QColor(205, 179, 169));
    }
    // The colours as painted.
    EXPECT_EQ(PixelOf(f->Client, {2, 600}), RGBColor(166, 202, 240));
    EXPECT_EQ(PixelOf(f->Information, {810, 25}), RGBColor(95, 160, 160));
}

TEST_F(Windows, InformationLinesTakeTheWidthOfTheirText)
{
    Form1->SetInfoLine1(u"400 : 300");
    const int shortWidth = Form1->I_L1->width();
    Form1->SetInfoLine1(u"Скорость цилиндра равна:   5; Vx = 3; Vy = 4");
    EXPECT_GT(Form1->I_L1->width(), shortWidth);
    // The label has to be at least as wide as its text needs, or the end would be cut off. Only
    // the width follows the text; the height stays at 17.
    EXPECT_GE(Form1->I_L1->width(), Form1->I_L1->sizeHint().width());
    EXPECT_EQ(Form1->I_L1->height(), 17);
}

// ---- The menu ----

TEST_F(Windows, MenuItemsInOrder)
{
    // Each text keeps its letters; the first of them is its access key.
    TForm1* f = Form1;
    // An empty text stands for a separator.
    const std::vector<std::pair<QMenu*, std::vector<std::pair<QAction*, QString>>>> table{
        {f->MFile, {{f->MSave, "&Сохранить"}, {f->MCopy, "&Копировать рисунок"}, {f->MRecord, "&Записать анимацию…"}, {f->MLine1, ""}, {f->MExit, "&Выход"}}},
        {f->MSetting,
         {{f->MPerfectLiquid, "&Идеальная жидкость"},
          {f->MViscousFluid, "&Вязкая жидкость"},
          {f->MLine2, ""},
          {f->MProperties, "&Параметры"}}},
    };
    EXPECT_EQ(f->MainMenu->actions(),
              (QList<QAction*>{f->MFile->menuAction(), f->MSetting->menuAction(), f->MView->menuAction()}));
    EXPECT_EQ(f->MFile->title(), "&Файл");
    EXPECT_EQ(f->MSetting->title(), "&Настройки");
    for (const auto& [menu, items] : table) {
        SCOPED_TRACE(menu->title().toStdString());
        // The sizes have to agree before the loop, which uses one index for both lists.
        ASSERT_EQ(menu->actions().size(), static_cast<qsizetype>(items.size()));
        for (std::size_t i = 0; i < items.size(); ++i) {
            QAction* action = menu->actions()[static_cast<qsizetype>(i)];
            EXPECT_EQ(action, items[i].first) << i;
            EXPECT_EQ(action->isSeparator(), items[i].second.isEmpty()) << i;
            EXPECT_EQ(action->text(), items[i].second) << i;
            // No item has a shortcut of its own: the keys are the window's.
            EXPECT_TRUE(action->shortcut().isEmpty()) << i;
        }
    }
    // "Файл" shows those keys beside its items, with room for them.
    auto* file = dynamic_cast<app::KeysShownMenu*>(f->MFile);
    ASSERT_NE(file, nullptr);
    // In a Qt menu the text after a tab is drawn in the shortcut column. The key appears there
    // although the action itself has no shortcut.
    EXPECT_EQ(file->DrawnText(f->MSave), "&Сохранить\tCtrl+S");
    EXPECT_EQ(file->DrawnText(f->MCopy), "&Копировать рисунок\tCtrl+C");
    EXPECT_EQ(file->DrawnText(f->MRecord), "&Записать анимацию…\tCtrl+R");
    EXPECT_EQ(file->DrawnText(f->MExit), "&Выход\tCtrl+Q");
    const QFontMetrics metrics = file->fontMetrics();
    EXPECT_GE(file->sizeHint().width(),
              metrics.horizontalAdvance(QStringLiteral("Сохранить")) + metrics.horizontalAdvance("Ctrl+S") + 24);
}

TEST_F(Windows, FluidItemsAreOneRadioGroup)
{
    TForm1* f = Form1;
    // Checked first because two items without a group would also compare equal, null with null.
    ASSERT_NE(f->MPerfectLiquid->actionGroup(), nullptr);
    EXPECT_EQ(f->MPerfectLiquid->actionGroup(), f->MViscousFluid->actionGroup());
    EXPECT_FALSE(f->MProperties->isCheckable());

    // The viscous item is chosen twice in a row: choosing the item already ticked must not untick
    // it.
    const std::vector<std::pair<QAction*, bool>> choices{
        {f->MPerfectLiquid, true}, {f->MViscousFluid, false}, {f->MViscousFluid, false}, {f->MPerfectLiquid, true}};
    for (const auto& [item, ideal] : choices) {
        Choose(item, [] {});
        EXPECT_EQ(f->MPerfectLiquid->isChecked(), ideal);
        EXPECT_EQ(f->MViscousFluid->isChecked(), !ideal);
        EXPECT_EQ(f->IdealFluid(), ideal);
    }
}

// One opening of the dialog. The item is a pointer to a member, so the table names it without a
// window and the test applies it to the form at hand.
struct View {
    const char* name;
    QAction* TForm1::*item;
    QString title;
    QString caption;  // empty: the caption stays as it was
    bool colours, others, properties;
};

TEST_F(Windows, EachMenuItemOpensItsViewOfTheDialog)
{
    const QString ideal = "Движение цилиндра в идеальной жидкости";
    const QString viscous = "Движение цилиндра в вязкой жидкости";
    // The order matters: the parameters item leaves the caption alone, so each of its rows expects
    // the caption of the fluid chosen just before it.
    const std::vector<View> views{
        {"viscous", &TForm1::MViscousFluid, "Вязкая жидкость", viscous, true, true, false},
        {"parameters after viscous", &TForm1::MProperties, "Параметры", viscous, false, false, true},
        {"ideal", &TForm1::MPerfectLiquid, "Идеальная жидкость", ideal, true, true, false},
        {"parameters after ideal", &TForm1::MProperties, "Параметры", ideal, false, false, true},
    };
    for (const View& view : views) {
        SCOPED_TRACE(view.name);
        const bool idealBefore = Form1->IdealFluid();
        // The checks run while the dialog is open, since what is visible can only be seen then.
        Choose(Form1->*view.item, [&] {
            EXPECT_EQ(Form2->Title->text(), view.title);
            EXPECT_EQ(Form1->windowTitle(), view.caption);
            EXPECT_EQ(Form2->ColorSettings->isVisible(), view.colours);
            EXPECT_EQ(Form2->OtherSettings->isVisible(), view.others);
            EXPECT_EQ(Form2->Properties->isVisible(), view.properties);
            EXPECT_TRUE(Form2->AcceptSettings->isVisible());
            EXPECT_TRUE(Form2->isModal());
        });
        // Opening the parameters must not change the fluid; the other two items are meant to.
        if (view.item == &TForm1::MProperties) {
            EXPECT_EQ(Form1->IdealFluid(), idealBefore);
        }
    }
}

TEST_F(Windows, SaveReachesThePictureExport)
{
    int asked = 0;
    // Giving no name stands for a cancelled question, which must not be reported as an error.
    Form1->SavePicture = [&]() -> std::optional<QString> {
        ++asked;
        return std::nullopt;
    };
    Form1->MSave->trigger();
    EXPECT_EQ(asked, 1);
    EXPECT_TRUE(Reports().isEmpty());
}

TEST_F(Windows, ImageCaseOfTheClickHandlerAdvancesTheStep)
{
    // Calls the handler directly with the picture as the sender, without a mouse event.
    Form1->ImageClick(Form1->Image);
    EXPECT_EQ(Scene().Step, Phase::Velocity);
    // The click that fixes the cylinder also keeps the picture of that moment as the snapshot.
    EXPECT_EQ(PixelsOf(Scene().Snapshot), PixelsOf(Form1->Area().Picture()));
    // A sender that is none of its cases does nothing.
    Form1->ImageClick(Form1->Information);
    EXPECT_EQ(Scene().Step, Phase::Velocity);
}

TEST_F(Windows, ExitEndsTheProgram)
{
    QSignalSpy quitting(qApp, &QCoreApplication::aboutToQuit);
    // The item is triggered inside the event loop it has to end; zero is the exit code.
    EXPECT_EQ(RunUntilQuit([this] { Form1->MExit->trigger(); }), 0);
    EXPECT_EQ(quitting.count(), 1);
}

TEST_F(Windows, CloseButtonEndsTheProgramAsExitDoes)
{
    QSignalSpy quitting(qApp, &QCoreApplication::aboutToQuit);
    // Closes the native window, as the window manager does, instead of calling the program's own
    // exit.
    EXPECT_EQ(RunUntilQuit([this] { Form1->windowHandle()->close(); }), 0);
    EXPECT_EQ(quitting.count(), 1);
    // Showing the window after it was closed must not run the activation a second time.
    Form1->show();
    EXPECT_EQ(Form1->ActivationCount(), 1);
}

// ---- The animation behind the dialog ----

TEST_F(Windows, TicksRunBehindTheDialogAndReadItAsItStands)
{
    StartAnimation();
    const int xBefore = Scene().CylinderX;
    constexpr TColor fresh = RGBColor(20, 200, 40);
    // Answers the colour question at once, so that the click on the colour button opens no second
    // dialog.
    Form2->ColorDialog = [](TColor) -> std::optional<TColor> { return fresh; };
    Choose(Form1->MPerfectLiquid, [&] {
        EXPECT_TRUE(Form1->Timer->Enabled());
        QTest::mouseClick(Form2->BC_CurrentStreamlets, Qt::LeftButton);
        // Nothing has been accepted yet: the ticks have to read the field as it stands.
        Form2->Edit_NumLines->setText("3");
        const double t0 = Scene().Time;
        // Waits until the scene's time has moved on by two, so that the picture has been drawn
        // with the new settings.
        ASSERT_TRUE(Until([&] { return Scene().Time >= t0 + 2; }));
        const QImage& picture = PixelsOf(Form1->Area().Picture());
        EXPECT_GT(CountPixels(picture, fresh), 0);
        // The new colour replaces the old lines instead of being drawn among them.
        EXPECT_EQ(CountPixels(picture, platform::clBlue), 0);
    });
    // Choosing the mode touched neither the scene nor the timer.
    EXPECT_EQ(Scene().Step, Phase::Running);
    EXPECT_EQ(Scene().CylinderX, xBefore);
    EXPECT_TRUE(Form1->Timer->Enabled());
}

TEST_F(Windows, FailingTickReportIsOpenWhileTheTimerGoesOn)
{
    StartAnimation();
    // The report stands in for the message box: it holds its own event loop
    // open until the animation has gone on behind it, or gives up.
    double timeWhileOpen = -1;
    // Runs inside the failing tick. By waiting here for time to advance by five, it shows that
    // further ticks are handled while the first report is still open.
    SetErrorSink([&](const std::u16string& text) {
        Reports().append(Q(text));
        const double opened = Scene().Time;
        Until([&] { return Scene().Time >= opened + 5; });
        timeWhileOpen = Scene().Time - opened;
    });
    // Not a number, so a tick that reads the field fails. The text stays there, yet the later
    // ticks must not add reports of their own.
    Form2->Edit_NumLines->setText("q");
    // The value starts at -1 and is set only after the wait inside the sink has ended, so zero or
    // more means that the report is closed.
    ASSERT_TRUE(Until([&] { return timeWhileOpen >= 0; }));
    // The sink above refers to a local variable, so it is replaced before the test returns.
    SetErrorSink([](const std::u16string& text) { Reports().append(Q(text)); });
    EXPECT_GE(timeWhileOpen, 5) << "the ticks went on while the report was open";
    EXPECT_EQ(Reports(), QStringList{"'q' is not a valid floating point value."}) << "one report for the run";
    EXPECT_TRUE(Form1->Timer->Enabled());
}

TEST_F(Windows, ViscousModeFreezesThePictureWhileTimeRuns)
{
    StartAnimation();
    Choose(Form1->MViscousFluid, [&] {
        EXPECT_TRUE(Form1->Timer->Enabled());
        // Copied, since a plain view of the picture might change along with it and the comparison
        // would prove nothing.
        const QImage frozen = PixelsOf(Form1->Area().Picture()).copy();
        const double t0 = Scene().Time;
        // Time has to move on by three first; otherwise an unchanged picture could simply mean
        // that no tick had come.
        ASSERT_TRUE(Until([&] { return Scene().Time >= t0 + 3; }));
        EXPECT_EQ(PixelsOf(Form1->Area().Picture()), frozen);
    });
    EXPECT_EQ(Scene().Step, Phase::Running);
    EXPECT_TRUE(Form1->Timer->Enabled());
    EXPECT_EQ(Form1->windowTitle(), "Движение цилиндра в вязкой жидкости");
}

}  // namespace
