/*
 * Drives the main window and its settings dialog and checks their layout, texts, colours, event
 * handling and the animation that runs behind the modal dialog. The fixture builds and shows a new
 * program before each test and collects error texts in one static list, which the tests read
 * through Reports(). Tests of the open dialog go through Choose(): a timer started before the menu
 * item is triggered runs the checks inside the dialog's own loop and then makes sure that the
 * dialog closes. Pointer tests send mouse events to the native window, so Qt's choice of the
 * receiving widget is tested too.
 */
#include <gtest/gtest.h>

#include "tests/support/TestHelpers.h"

#include "tests/support/TextFit.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QDeadlineTimer>
#include <QGroupBox>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <QScreen>
#include <QWindow>
#include <functional>
#include <optional>
#include <vector>

#include "platform/Conversions.h"
#include "platform/ErrorReport.h"
#include "render/ImageSize.h"
#include "settings/SettingsDialog.h"
#include "tests/support/MainWindowParts.h"
#include "tests/support/ProgramUnderTest.h"

namespace {

// Goes channel by channel, because QColor's integer constructor expects the packing of QRgb and a
// TColor passed to it whole would be read by that rule.
QColor Rgb(TColor c)
{
    return QColor(RedOf(c), GreenOf(c), BlueOf(c));
}

// The list is a function-local static, so the error sink can be a lambda without captures and the
// list outlives each fixture object. SetUp empties it, which lets a test compare the whole list
// with what it expects.
QStringList& Reports()
{
    static QStringList reports;
    return reports;
}

// Where a control sits in its parent's client area.
QPoint ClientPos(const QWidget* w)
{
    // Qt counts a child's position from the outer corner of its parent, but the layout tables
    // count from inside a panel's edge. With a client origin of (2, 2), a child at (8, 8) is
    // reported as (6, 6). A widget with another kind of parent, or with none, keeps its Qt
    // position.
    if (const auto* panel = dynamic_cast<const TPanel*>(w->parentWidget()))
        return w->pos() - panel->ClientOrigin();
    return w->pos();
}

// Matches are exact, so an antialiased or blended shade of the colour adds nothing to the count. A
// result of 0 therefore says that the pure colour is absent, not that nothing similar was drawn.
int CountPixels(const QImage& image, TColor colour)
{
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            n += FromPixel(image.pixel(x, y)) == colour;
    return n;
}

TColor PixelOf(QWidget* w, QPoint p)
{
    // grab() renders the widget and its children into an image, whether or not other windows cover
    // it. A child lying over p would be read instead of the widget, so callers choose bare points.
    // The point indexes image pixels, which equal widget coordinates at a device pixel ratio of 1.
    const QImage shot = w->grab().toImage();
    return FromPixel(shot.pixel(p));
}

class Windows : public ::testing::Test {
public:
    static void SetUpTestSuite()
    {
        // The sink is set once for the whole suite and not again in SetUp. A test that puts its
        // own sink in place has to put this one back, or the tests after it would find no reports
        // in the list.
        SetErrorSink([](const QString& text) { Reports().append(text); });
        // The tests hide and close windows. With Qt's default, closing the last one would ask the
        // application to quit, which would disturb the event loops the tests run themselves.
        qApp->setQuitOnLastWindowClosed(false);
    }

    static void TearDownTestSuite() { SetErrorSink({}); }

protected:
    void SetUp() override
    {
        // Expected texts such as "3.20156211871642" are written with a point, so the separator is
        // set before anything is formatted.
        SetDecimalSeparator(u'.');
        Reports().clear();
        program_ = std::make_unique<ProgramUnderTest>();
        Form2->ColorDialog = [](TColor) -> std::optional<TColor> {
            ADD_FAILURE() << "the colour picker ran";
            return std::nullopt;
        };
        Form1->SavePicture = []() -> std::optional<QString> {
            ADD_FAILURE() << "the save dialog ran";
            return std::nullopt;
        };
        // A fatal failure in SetUp makes the framework skip the test body, so no test runs against
        // a window that did not appear. TearDown still runs.
        ASSERT_TRUE(program_->Show());
    }

    void TearDown() override
    {
        // A dialog that a test left open is reported here, in the test that caused it, before the
        // program is destroyed.
        EXPECT_FALSE(Form2->isVisible());
        // Hooks set by a test may capture locals of its body, and those are gone by now, so
        // nothing should call the hooks from here on.
        program_.reset();
    }

    std::unique_ptr<ProgramUnderTest> program_;

    // Events sent to the QWindow pass through Qt's own dispatch, which picks the widget under the
    // pointer or the one that holds a pressed button. Sending them to a widget would skip that
    // choice. The handle exists once the native window has been created, which showing the window
    // ensures.
    QWindow* Window() { return Form1->windowHandle(); }
    // A point of the drawing area, or of the client area, in window coordinates.
    QPoint InImage(int x, int y) { return Form1->Image->mapTo(Form1, QPoint(x, y)); }
    // The drawing area sits at (4, 54) in the client area, so the client point (2, 154) is the
    // point (-2, 100) of the drawing area, just outside its left edge.
    QPoint InClient(int x, int y) { return Form1->Client->mapTo(Form1, QPoint(x, y)); }

    // Accepts the dialog; invalid sizes or divisor are first put right so
    // that a failed test cannot leave it open.
    static void ForceAccept()
    {
        for (QLineEdit* edit : {Form2->Edit_Height, Form2->Edit_Width, Form2->Edit_Divisor}) {
            bool ok = false;
            // toInt sets ok to false for texts such as "3x" or an empty one, and these are
            // replaced. Numbers out of the usual range, such as 0 or -5, do parse and stay,
            // because accepting takes them.
            edit->text().toInt(&ok);
            if (!ok)
                edit->setText("20");
        }
        Form2->SaveSetting->click();
    }

    // Runs open, which is to show the dialog modally, and whileOpen from the
    // dialog's own loop; the dialog is accepted afterwards if still open.
    static void WhileDialogOpen(const std::function<void()>& open, const std::function<void()>& whileOpen)
    {
        bool ran = false;
        QTimer timer;
        timer.setSingleShot(true);
        QObject::connect(&timer, &QTimer::timeout, [&] {
            // Set before the visibility check, so that the two failures stay apart: a loop that
            // ran without the dialog is reported here, and a call that ran no loop at all is
            // reported after open() has returned.
            ran = true;
            if (!Form2->isVisible()) {
                ADD_FAILURE() << "the dialog is not open";
                return;
            }
            whileOpen();
            // A failed fatal assertion in whileOpen returns from that lambda only, so control
            // still gets here and the dialog is closed. Otherwise open() would not return and the
            // test would hang.
            if (Form2->isVisible())
                ForceAccept();
        });
        // The timer has to start before open(), because open() blocks until the dialog closes.
        // With an interval of 0 it fires as soon as an event loop runs, and that is meant to be
        // the dialog's.
        timer.start(0);
        open();
        // If open() came back without running a loop, the timer is still waiting. Stopping it
        // keeps the checks from running later, outside the dialog.
        timer.stop();
        EXPECT_TRUE(ran) << "the dialog never opened";
        EXPECT_FALSE(Form2->isVisible());
    }

    static void Choose(QAction* item, const std::function<void()>& whileOpen)
    {
        // trigger() returns only after the dialog has closed, so whatever follows a Choose call
        // sees the state after the accept. An empty whileOpen opens the dialog and accepts it with
        // the values it already holds.
        WhileDialogOpen([item] { item->trigger(); }, whileOpen);
    }

    // Sends a real mouse click and leaves the fields alone, unlike ForceAccept. If a field does
    // not parse, the dialog therefore stays open, which the failing cases rely on.
    static void Accept() { QTest::mouseClick(Form2->SaveSetting, Qt::LeftButton); }

    // The step machine driven through the window up to the running animation:
    // the cylinder at (200, 300), the velocity (15, 0), fast enough for the
    // family to reach out of the cylinder.
    void StartAnimation()
    {
        QTest::mouseMove(Window(), InImage(200, 300));
        QTest::mouseClick(Window(), Qt::LeftButton, {}, InImage(200, 300));
        // The velocity is the distance from the cylinder over the divisor: (500 - 200) / 20 = 15
        // across and (300 - 300) / 20 = 0 down, with the divisor at its starting value of 20.
        QTest::mouseMove(Window(), InImage(500, 300));
        QTest::mouseClick(Window(), Qt::LeftButton, {}, InImage(500, 300));
        QTest::mouseMove(Window(), InImage(501, 300));
        QTest::mouseClick(Window(), Qt::LeftButton, {}, InImage(501, 300));
        QTest::mouseMove(Window(), InImage(502, 300));
        // A fatal assertion here ends this helper but not the calling test, which would then go on
        // with a scene that is not running.
        ASSERT_EQ(Scene().Step, Phase::Running);
        ASSERT_TRUE(Form1->Timer->Enabled());
    }
};

// ---- Start-up and activation ----

TEST_F(Windows, ActivationRunsOnceWhateverShowsTheWindowAgain)
{
    EXPECT_EQ(Form1->ActivationCount(), 1);
    // A cylinder placed by a move: the picture must survive what follows.
    QTest::mouseMove(Window(), InImage(200, 200));
    const QImage drawn = Form1->Area().Picture().Image().copy();
    // Guards the comparison at the end: two empty pictures would be equal as well and would prove
    // nothing about what survived.
    ASSERT_GT(CountPixels(drawn, clRed), 0);

    Form1->hide();
    Form1->show();
    // The modal dialog takes the activation from the main window and gives it back on closing,
    // which is one more chance for the start-up code to run twice.
    Choose(Form1->MProperties, [] {});
    Form1->activateWindow();
    // Activation and paint events may still be queued, so they are delivered before the count and
    // the picture are read again.
    QCoreApplication::processEvents();

    EXPECT_EQ(Form1->ActivationCount(), 1);
    EXPECT_EQ(Form1->Area().Picture().Image(), drawn);
}

// ---- Layout of the main window ----

TEST_F(Windows, MainWindowFrame)
{
    EXPECT_EQ(Form1->pos(), QPoint(159, 57));
    EXPECT_EQ(Form1->windowTitle(), "Движение цилиндра в идеальной жидкости");
    // The client area lies right under the menu bar and fills the rest.
    EXPECT_EQ(Form1->Client->geometry(), QRect(0, Form1->MainMenu->geometry().bottom() + 1, 819, 630));
    EXPECT_EQ(Form1->size(), QSize(819, Form1->MainMenu->height() + 630));
    // Equal minimum and maximum sizes are what keep the user from resizing the window.
    EXPECT_EQ(Form1->minimumSize(), Form1->size());
    EXPECT_EQ(Form1->maximumSize(), Form1->size());
    const Qt::WindowFlags flags = Form1->windowFlags();
    EXPECT_TRUE(flags & Qt::WindowMinimizeButtonHint);
    EXPECT_TRUE(flags & Qt::WindowCloseButtonHint);
    EXPECT_FALSE(flags & Qt::WindowMaximizeButtonHint);
    EXPECT_EQ(Form1->font().family(), "Liberation Sans");
    EXPECT_EQ(Form1->font().pixelSize(), 11);
}

struct Placement {
    const char* name;
    QWidget* widget;
    QWidget* parent;
    QRect geometry;  // in the parent's client area; a width of -1 is not checked
    bool sizesToText = false;  // the width is the least one
};

// Checks parent, position and height of every row, and the width by the rule the row asks for.
// Each failure carries the row's name through the trace.
void ExpectPlacements(const std::vector<Placement>& table)
{
    for (const Placement& row : table) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(row.widget->parentWidget(), row.parent);
        EXPECT_EQ(ClientPos(row.widget), row.geometry.topLeft());
        // A label that sizes to its text may be up to 4 pixels wider than the table says, which
        // leaves room for differences in text metrics. A row with 218 accepts 218 to 222, while
        // 217 would mean that the label is too narrow.
        if (row.sizesToText) {
            EXPECT_GE(row.widget->width(), row.geometry.width());
            EXPECT_LE(row.widget->width(), row.geometry.width() + 4);
        } else if (row.geometry.width() >= 0) {
            EXPECT_EQ(row.widget->width(), row.geometry.width());
        }
        EXPECT_EQ(row.widget->height(), row.geometry.height());
    }
}

TEST_F(Windows, MainWindowControls)
{
    TForm1* f = Form1;
    // The two information lines have a width of -1 because their width follows the current text;
    // they have a test of their own.
    ExpectPlacements({
        {"Information", f->Information, f->Client, {0, -1, 819, 50}},
        {"I_L1", f->I_L1, f->Information, {8, 4, -1, 17}},
        {"I_L2", f->I_L2, f->Information, {8, 24, -1, 17}},
        {"Image", f->Image, f->Client, {4, 54, 810, 570}},
    });
    EXPECT_TRUE(f->Information->isVisible());
    EXPECT_EQ(f->Information->BorderStyle(), TPanel::Border::Single);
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
    Form1->SetInfoLine1("400 : 300");
    // The width is read before the text is replaced, since the label is resized in place. The
    // second text is longer, so the width must grow while the height stays at 17.
    const int shortWidth = Form1->I_L1->width();
    Form1->SetInfoLine1("Скорость цилиндра равна:   5; Vx = 3; Vy = 4");
    EXPECT_GT(Form1->I_L1->width(), shortWidth);
    EXPECT_GE(Form1->I_L1->width(), Form1->I_L1->sizeHint().width());
    EXPECT_EQ(Form1->I_L1->height(), 17);
}

// ---- The menu ----

TEST_F(Windows, MenuItemsInOrder)
{
    TForm1* f = Form1;
    // An empty text marks a separator: the loop expects isSeparator() to be true exactly for those
    // entries. The order in the table is the order in the menu.
    const std::vector<std::pair<QMenu*, std::vector<std::pair<QAction*, QString>>>> table{
        {f->MFile, {{f->MSave, "Сохранить"}, {f->MLine1, ""}, {f->MExit, "Выход"}}},
        {f->MSetting,
         {{f->MPerfectLiquid, "Идеальная жидкость"},
          {f->MViscousFluid, "Вязкая жидкость"},
          {f->MLine2, ""},
          {f->MProperties, "Параметры"}}},
    };
    EXPECT_EQ(f->MainMenu->actions(),
              (QList<QAction*>{f->MFile->menuAction(), f->MSetting->menuAction(), f->MView->menuAction()}));
    EXPECT_EQ(f->MFile->title(), "Файл");
    EXPECT_EQ(f->MSetting->title(), "Настройки");
    for (const auto& [menu, items] : table) {
        SCOPED_TRACE(menu->title().toStdString());
        // Fatal, because the loop below indexes the menu's actions by the table's size.
        ASSERT_EQ(menu->actions().size(), static_cast<qsizetype>(items.size()));
        for (std::size_t i = 0; i < items.size(); ++i) {
            QAction* action = menu->actions()[static_cast<qsizetype>(i)];
            EXPECT_EQ(action, items[i].first) << i;
            EXPECT_EQ(action->isSeparator(), items[i].second.isEmpty()) << i;
            EXPECT_EQ(action->text(), items[i].second) << i;
            EXPECT_TRUE(action->shortcut().isEmpty()) << i;
        }
    }
    // No access keys anywhere.
    for (QAction* a : f->findChildren<QAction*>())
        EXPECT_FALSE(a->text().contains(u'&')) << a->text().toStdString();
}

TEST_F(Windows, FluidItemsAreOneRadioGroup)
{
    TForm1* f = Form1;
    ASSERT_NE(f->MPerfectLiquid->actionGroup(), nullptr);
    EXPECT_EQ(f->MPerfectLiquid->actionGroup(), f->MViscousFluid->actionGroup());
    EXPECT_FALSE(f->MProperties->isCheckable());

    // The viscous item is chosen twice in a row on purpose: choosing the checked item again must
    // keep it checked and keep the mode. The last entry then shows that the way back works.
    const std::vector<std::pair<QAction*, bool>> choices{
        {f->MPerfectLiquid, true}, {f->MViscousFluid, false}, {f->MViscousFluid, false}, {f->MPerfectLiquid, true}};
    for (const auto& [item, ideal] : choices) {
        Choose(item, [] {});
        EXPECT_EQ(f->MPerfectLiquid->isChecked(), ideal);
        EXPECT_EQ(f->MViscousFluid->isChecked(), !ideal);
        EXPECT_EQ(f->IdealFluid(), ideal);
    }
}

struct View {
    const char* name;
    // A pointer to member lets the table name a menu item without a window at hand. The test
    // applies it to Form1 and also compares it to recognise the parameters item.
    QAction* TForm1::*item;
    QString title;
    QString caption;  // empty: the caption stays as it was
    bool colours, others, properties;
};

TEST_F(Windows, EachMenuItemOpensItsViewOfTheDialog)
{
    const QString ideal = "Движение цилиндра в идеальной жидкости";
    const QString viscous = "Движение цилиндра в вязкой жидкости";
    // The order of the rows matters. The parameters item leaves the caption and the fluid as they
    // are, so each of its rows expects the caption set by the row before. Viscous comes first
    // because the window starts with the ideal caption, so the first row already has to change it.
    const std::vector<View> views{
        {"viscous", &TForm1::MViscousFluid, "Вязкая жидкость", viscous, true, true, false},
        {"parameters after viscous", &TForm1::MProperties, "Параметры", viscous, false, false, true},
        {"ideal", &TForm1::MPerfectLiquid, "Идеальная жидкость", ideal, true, true, false},
        {"parameters after ideal", &TForm1::MProperties, "Параметры", ideal, false, false, true},
    };
    for (const View& view : views) {
        SCOPED_TRACE(view.name);
        const bool idealBefore = Form1->IdealFluid();
        // The checks run while the dialog is open, because isVisible() is false for every child of
        // a hidden window, whichever view was chosen.
        Choose(Form1->*view.item, [&] {
            EXPECT_EQ(Form2->Title->text(), view.title);
            EXPECT_EQ(Form1->windowTitle(), view.caption);
            EXPECT_EQ(Form2->ColorSettings->isVisible(), view.colours);
            EXPECT_EQ(Form2->OtherSettings->isVisible(), view.others);
            EXPECT_EQ(Form2->Properties->isVisible(), view.properties);
            EXPECT_TRUE(Form2->AcceptSettings->isVisible());
            EXPECT_TRUE(Form2->isModal());
        });
        // Choosing a fluid may change the mode, so only the parameters item is held to the mode
        // read before it was triggered.
        if (view.item == &TForm1::MProperties) {
            EXPECT_EQ(Form1->IdealFluid(), idealBefore);
        }
    }
}

TEST_F(Windows, SaveReachesThePictureExport)
{
    int asked = 0;
    // An empty answer stands for a cancelled save dialog. The test counts the question and expects
    // that cancelling reports no error.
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
    // The handler is called directly with its sender, which decides what it does. From the
    // starting step the drawing area leads to Velocity, and the snapshot then equals the picture
    // the area shows.
    Form1->ImageClick(Form1->Image);
    EXPECT_EQ(Scene().Step, Phase::Velocity);
    EXPECT_EQ(Scene().Snapshot.Image(), Form1->Area().Picture().Image());
    // A sender that is none of its cases does nothing.
    Form1->ImageClick(Form1->Information);
    EXPECT_EQ(Scene().Step, Phase::Velocity);
}

// Runs the application's loop until it quits; the watchdog only keeps a
// program that never quits from hanging the test.
int RunUntilQuit(const std::function<void()>& action)
{
    // The action is queued so that it runs inside exec(). A quit requested before the loop starts
    // would have no effect, and the loop would go on until the watchdog ended it.
    QTimer::singleShot(0, action);
    QTimer watchdog;
    watchdog.setSingleShot(true);
    // The exit code 99 tells a run ended by the watchdog from a regular quit, for which the
    // callers expect 0.
    QObject::connect(&watchdog, &QTimer::timeout, [] { QCoreApplication::exit(99); });
    watchdog.start(20000);
    return QCoreApplication::exec();
}

TEST_F(Windows, ExitEndsTheProgram)
{
    // The spy shows that quitting was announced once, so that an exit which also closes the window
    // does not quit a second time.
    QSignalSpy quitting(qApp, &QCoreApplication::aboutToQuit);
    EXPECT_EQ(RunUntilQuit([] { Form1->MExit->trigger(); }), 0);
    EXPECT_EQ(quitting.count(), 1);
}

TEST_F(Windows, CloseButtonEndsTheProgramAsExitDoes)
{
    QSignalSpy quitting(qApp, &QCoreApplication::aboutToQuit);
    // Closing the native window takes the route of the title bar's button, through the close
    // event. Qt's own quit after the last window is turned off in the suite's set-up.
    EXPECT_EQ(RunUntilQuit([] { Form1->windowHandle()->close(); }), 0);
    EXPECT_EQ(quitting.count(), 1);
    // Showing the window again after it was closed must not repeat the start-up work, so the count
    // stays at 1.
    Form1->show();
    EXPECT_EQ(Form1->ActivationCount(), 1);
}

// ---- Layout of the settings dialog ----

TEST_F(Windows, DialogFrame)
{
    Choose(Form1->MProperties, [] {
        EXPECT_EQ(Form2->pos(), QPoint(482, 276));
        EXPECT_EQ(Form2->size(), QSize(338, 224));
    });
    EXPECT_EQ(Form2->windowTitle(), QString(34, u' ') + "Настройки");
    // The minimum and maximum both equal the size seen while the dialog was open, which fixes it
    // at 338 by 224.
    EXPECT_EQ(Form2->minimumSize(), QSize(338, 224));
    EXPECT_EQ(Form2->maximumSize(), QSize(338, 224));
    const Qt::WindowFlags flags = Form2->windowFlags();
    // CustomizeWindowHint switches off the default title bar hints. Without it the window system
    // could add the close and system menu buttons that the next checks rule out.
    EXPECT_TRUE(flags & Qt::CustomizeWindowHint);
    EXPECT_FALSE(flags & Qt::WindowCloseButtonHint);
    EXPECT_FALSE(flags & Qt::WindowSystemMenuHint);
    EXPECT_FALSE(flags & Qt::WindowMinMaxButtonsHint);
    EXPECT_FALSE(flags & Qt::WindowContextHelpButtonHint);
    EXPECT_EQ(Form2->font().family(), "Liberation Sans");
    EXPECT_EQ(Form2->font().pixelSize(), 11);
    EXPECT_EQ(PixelOf(Form2, {2, 2}), RGBColor(136, 240, 235));
}

TEST_F(Windows, DialogControls)
{
    TForm2* d = Form2;
    // Properties covers rows 56 to 216 and so overlaps both ColorSettings and OtherSettings, which
    // works because the views show it in place of them. AcceptSettings starts at x = 290, right of
    // Properties and OtherSettings, both of which end at 281, and can stay in every view.
    ExpectPlacements({
        {"Title", d->Title, d, {5, 4, 329, 37}},
        {"ColorSettings", d->ColorSettings, d, {5, 48, 329, 81}},
        {"BC_Cylinder", d->BC_Cylinder, d->ColorSettings, {8, 24, 65, 27}},
        {"BC_Arrows", d->BC_Arrows, d->ColorSettings, {80, 24, 65, 27}},
        {"BC_CurrentStreamlets", d->BC_CurrentStreamlets, d->ColorSettings, {152, 24, 81, 27}},
        {"Ch_CylinderBrush", d->Ch_CylinderBrush, d->ColorSettings, {8, 56, 145, 17}},
        {"BC_Axes", d->BC_Axes, d->ColorSettings, {240, 24, 81, 27}},
        {"AcceptSettings", d->AcceptSettings, d, {290, 160, 42, 41}},
        {"SaveSetting", d->SaveSetting, d->AcceptSettings, {6, 6, 27, 27}},
        {"OtherSettings", d->OtherSettings, d, {5, 136, 276, 81}},
        {"OS_L3", d->OS_L3, d->OtherSettings, {7, 19, 218, 19}, true},
        {"Edit_Divisor", d->Edit_Divisor, d->OtherSettings, {232, 20, 25, 20}},
        {"OS_L2", d->OS_L2, d->OtherSettings, {8, 38, 126, 19}, true},
        {"Edit_NumLines", d->Edit_NumLines, d->OtherSettings, {140, 39, 25, 20}},
        {"OS_L1", d->OS_L1, d->OtherSettings, {176, 38, 50, 19}, true},
        {"Edit_Radius", d->Edit_Radius, d->OtherSettings, {232, 39, 25, 20}},
        {"Ch_SpeedUp", d->Ch_SpeedUp, d->OtherSettings, {8, 59, 177, 17}},
        {"Edit_Gustota", d->Edit_Gustota, d->OtherSettings, {232, 56, 25, 20}},
        {"Properties", d->Properties, d, {5, 56, 276, 161}},
        {"Ch_InformationPanel", d->Ch_InformationPanel, d->Properties, {8, 16, -1, 17}},
        {"Ch_Axes", d->Ch_Axes, d->Properties, {8, 35, -1, 17}},
        {"Ch_Help", d->Ch_Help, d->Properties, {8, 54, -1, 17}},
        {"P_L1", d->P_L1, d->Properties, {8, 74, 95, 19}, true},
        {"Edit_Width", d->Edit_Width, d->Properties, {112, 74, 25, 20}},
        {"P_L2", d->P_L2, d->Properties, {8, 98, 88, 19}, true},
        {"Edit_Height", d->Edit_Height, d->Properties, {104, 98, 25, 20}},
    });
    EXPECT_EQ(d->AcceptSettings->BorderStyle(), TPanel::Border::Single);
    EXPECT_EQ(d->Properties->BorderStyle(), TPanel::Border::None);
    EXPECT_EQ(d->Title->alignment(), Qt::AlignCenter);
}

TEST_F(Windows, DialogTextsAndDefaults)
{
    TForm2* d = Form2;
    // A fresh dialog, so that nothing another test did shows here.
    TForm2 fresh;
    // The members are applied to the fresh dialog, since texts and checks are what other code may
    // change. Captions and labels further down are read from the program's own dialog.
    const std::vector<std::tuple<QLineEdit* TForm2::*, QString, int>> edits{
        {&TForm2::Edit_Divisor, "20", 3}, {&TForm2::Edit_NumLines, "80", 2}, {&TForm2::Edit_Radius, "30", 3},
        {&TForm2::Edit_Gustota, "1", 3},  {&TForm2::Edit_Width, "810", 3},   {&TForm2::Edit_Height, "570", 3},
    };
    for (const auto& [edit, text, maxLength] : edits) {
        SCOPED_TRACE(text.toStdString());
        EXPECT_EQ((fresh.*edit)->text(), text);
        EXPECT_EQ((fresh.*edit)->maxLength(), maxLength);
        EXPECT_FALSE((fresh.*edit)->hasFrame());
    }
    const std::vector<std::tuple<QCheckBox* TForm2::*, QString, bool>> checks{
        {&TForm2::Ch_CylinderBrush, "Закраска цилиндра", true},
        {&TForm2::Ch_SpeedUp, "Движение с ускорением", false},
        {&TForm2::Ch_InformationPanel, "Информационная панель", true},
        {&TForm2::Ch_Axes, "Координатные оси", true},
        {&TForm2::Ch_Help, "Подсказки", false},
    };
    for (const auto& [box, text, checked] : checks) {
        EXPECT_EQ((fresh.*box)->text(), text);
        EXPECT_EQ((fresh.*box)->isChecked(), checked) << text.toStdString();
    }
    const std::vector<std::tuple<GlyphButton* TForm2::*, QString, TColor>> buttons{
        {&TForm2::BC_Cylinder, "Цилиндр", clRed},
        {&TForm2::BC_Arrows, "Вектор", RGBColor(179, 64, 191)},
        {&TForm2::BC_CurrentStreamlets, "Линии тока", clBlue},
        {&TForm2::BC_Axes, "Оси", clMaroon},
    };
    for (const auto& [button, text, colour] : buttons) {
        EXPECT_EQ((fresh.*button)->text(), text);
        // The button keeps its colour and also paints with it, so both are compared: a change that
        // reached just one of them would show the user a colour other than the one in use.
        EXPECT_EQ((fresh.*button)->FontColor(), colour) << text.toStdString();
        EXPECT_EQ((fresh.*button)->palette().color(QPalette::ButtonText), Rgb(colour)) << text.toStdString();
    }
    const std::vector<std::pair<QLabel*, QString>> labels{
        {d->OS_L3, "Делитель скорости и ускорения:"}, {d->OS_L2, "Число линий тока:"}, {d->OS_L1, "Радиус:"},
        {d->P_L1, "Ширина окна:"},                    {d->P_L2, "Высота окна:"},
    };
    for (const auto& [label, text] : labels)
        EXPECT_EQ(label->text(), text);
    EXPECT_EQ(d->ColorSettings->title(), "Настройки цвета");
    EXPECT_EQ(d->OtherSettings->title(), "Остальные настройки");
    // This is the colour the picker is offered before any choice has been confirmed.
    EXPECT_EQ(fresh.ColorDialogColor, clBlack);
    // The glyph has a picture for the disabled state as well.
    const QIcon glyph = d->SaveSetting->icon();
    EXPECT_FALSE(glyph.pixmap(QSize(18, 19), QIcon::Normal).isNull());
    // Different images show that the disabled state does not simply repeat the normal one.
    EXPECT_NE(glyph.pixmap(QSize(18, 19), QIcon::Normal).toImage(),
              glyph.pixmap(QSize(18, 19), QIcon::Disabled).toImage());
}

struct Look {
    const char* name;
    QWidget* widget;
    QString family;
    int pixelSize;
    // The palette role that carries the colour under test. An edit field has two rows, one for its
    // text and one for its background, because each row checks a single role.
    QPalette::ColorRole role;
    TColor colour;
};

TEST_F(Windows, DialogFontsAndColours)
{
    TForm2* d = Form2;
    const QString serif = "Liberation Serif";
    constexpr TColor blue = RGBColor(0, 128, 192);
    constexpr TColor pink = RGBColor(230, 134, 182);
    std::vector<Look> looks{
        {"Title", d->Title, serif, 27, QPalette::WindowText, RGBColor(187, 81, 206)},
        {"ColorSettings", d->ColorSettings, serif, 19, QPalette::WindowText, blue},
        {"OtherSettings", d->OtherSettings, serif, 19, QPalette::WindowText, blue},
    };
    for (QLabel* label : {d->OS_L1, d->OS_L2, d->OS_L3, d->P_L1, d->P_L2})
        looks.push_back({"label", label, serif, 16, QPalette::WindowText, pink});
    for (QLineEdit* edit :
         {d->Edit_Divisor, d->Edit_NumLines, d->Edit_Radius, d->Edit_Gustota, d->Edit_Width, d->Edit_Height}) {
        looks.push_back({"edit text", edit, serif, 16, QPalette::Text, blue});
        looks.push_back({"edit background", edit, serif, 16, QPalette::Base, RGBColor(136, 240, 235)});
    }
    for (QCheckBox* box : {d->Ch_CylinderBrush, d->Ch_SpeedUp, d->Ch_InformationPanel, d->Ch_Axes, d->Ch_Help})
        looks.push_back({"check box", box, serif, 15, QPalette::WindowText, blue});
    for (const Look& look : looks) {
        SCOPED_TRACE(std::string(look.name) + " " + look.widget->objectName().toStdString());
        EXPECT_EQ(look.widget->font().family(), look.family);
        EXPECT_EQ(look.widget->font().pixelSize(), look.pixelSize);
        // The comparison is with the palette, so it holds without the dialog being shown. The
        // painted colours are sampled separately at the end.
        EXPECT_EQ(look.widget->palette().color(look.role), Rgb(look.colour));
    }
    // The panels' colours as painted, away from their edges and children.
    EXPECT_EQ(PixelOf(d->AcceptSettings, {37, 36}), clBackground);
    EXPECT_EQ(PixelOf(d->Properties, {270, 150}), RGBColor(136, 240, 235));
}

TEST_F(Windows, DialogTextsShowWhole)
{
    // A dialog of its own: the controls are resized for the comparison.
    TForm2 d;
    // The fields take at most three characters, and 8 is as wide as any digit in common fonts, so
    // "888" is the widest number a user can enter.
    d.Edit_Width->setText("888");
    d.Edit_Height->setText("888");
    d.Edit_Divisor->setText("888");
    for (QWidget* w : std::initializer_list<QWidget*>{
             d.OS_L1, d.OS_L2, d.OS_L3, d.P_L1, d.P_L2, d.Ch_CylinderBrush, d.Ch_SpeedUp, d.Ch_InformationPanel,
             d.Ch_Axes, d.Ch_Help, d.Edit_Width, d.Edit_Height, d.Edit_Divisor}) {
        // Labels, check boxes and edit fields share no base class with a text() method, but each
        // has a property named text, which serves the trace for all of them.
        SCOPED_TRACE(w->property("text").toString().toStdString());
        ExpectNothingCut(w);
    }
}

// The classic group box: the frame's top line runs through the caption, well
// above the children, and the caption interrupts it.
TEST_F(Windows, GroupBoxCaptionsSitOnTheFrameLine)
{
    // The fluid item is used because its view shows both group boxes; the parameters view hides
    // them.
    Choose(Form1->MPerfectLiquid, [] {
        for (QGroupBox* group : {Form2->ColorSettings, Form2->OtherSettings}) {
            SCOPED_TRACE(group->title().toStdString());
            const QImage shot = group->grab().toImage();
            const TColor background = RGBColor(136, 240, 235);
            // Ten pixels from the right side there is no caption, so the first pixel from the top
            // that is not background belongs to the frame's upper line. If there is none, frameRow
            // stays -1 and the check for a positive row fails.
            const int probeX = group->width() - 10;
            int frameRow = -1;
            for (int y = 0; y < shot.height() && frameRow < 0; ++y)
                if (FromPixel(shot.pixel(probeX, y)) != background)
                    frameRow = y;
            // Starts at the group's height, which no child inside it exceeds, and falls to the top
            // of the highest direct child.
            int firstChild = group->height();
            for (QWidget* child : group->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
                firstChild = std::min(firstChild, child->y());
            const int captionHeight = QFontMetrics(group->font()).height();
            EXPECT_GT(frameRow, 0);
            EXPECT_LT(frameRow, firstChild);
            EXPECT_LT(frameRow, captionHeight);
            // The caption starts 8 pixels in and straddles the frame line,
            // which it interrupts.
            const int captionWidth = QFontMetrics(group->font()).horizontalAdvance(group->title());
            // Counts the pixels that differ from the background in a rectangle. The upper bounds
            // x1 and y1 are excluded, so neighbouring rectangles do not count a pixel twice.
            const auto ink = [&](int x0, int x1, int y0, int y1) {
                int n = 0;
                for (int y = y0; y < y1; ++y)
                    for (int x = x0; x < x1; ++x)
                        n += FromPixel(shot.pixel(x, y)) != background;
                return n;
            };
            // Nothing is drawn above the line in columns 0 to 7, but there is ink above it from
            // column 8 on: this is where the caption starts.
            EXPECT_EQ(ink(0, 8, 0, frameRow), 0);
            EXPECT_GT(ink(8, 8 + captionWidth, 0, frameRow), 0);
            // Starting two rows below the line leaves out the line itself and the row next to it,
            // so what is counted comes from the lower part of the caption.
            EXPECT_GT(ink(8, 8 + captionWidth, frameRow + 2, captionHeight), 0);
            int gaps = 0;
            // Background pixels on the frame's own row, within the caption's width, show that the
            // line is interrupted there and does not run through the letters.
            for (int x = 10; x < 8 + captionWidth; ++x)
                gaps += FromPixel(shot.pixel(x, frameRow)) == background;
            EXPECT_GT(gaps, 0);
            // The line is there again 4 pixels left of the caption and 4 pixels past its end, so
            // the gap belongs to the caption alone.
            EXPECT_NE(FromPixel(shot.pixel(4, frameRow)), background);
            EXPECT_NE(FromPixel(shot.pixel(8 + captionWidth + 4, frameRow)), background);
        }
    });
}

TEST_F(Windows, SingleBorderPanelsKeepTheirChildrenInsideTheEdge)
{
    for (TPanel* panel : {Form1->Information, Form2->AcceptSettings}) {
        const QImage shot = panel->grab().toImage();
        // The edge fills columns 0 to 2. Column 2 must still differ from the panel's colour and
        // column 3 must have it, so together with the lower bound below the checks hold the
        // origin's x at 2.
        const QPoint origin = panel->ClientOrigin();
        EXPECT_GE(origin.x(), 2);
        EXPECT_GE(origin.y(), 2);
        // The edge and the bevel are drawn, in other colours than the panel's.
        for (int i = 0; i <= origin.x(); ++i)
            EXPECT_NE(FromPixel(shot.pixel(i, shot.height() / 2)), panel->Color()) << i;
        EXPECT_EQ(FromPixel(shot.pixel(origin.x() + 1, shot.height() / 2)), panel->Color());
        for (QWidget* child : panel->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
            EXPECT_TRUE(panel->contentsRect().contains(child->geometry().topLeft()));
    }
}

// The classic sunken edge (shadow and highlight outside, dark shadow and
// light inside) and the raised bevel (highlight, shadow) of a single-border
// panel, pixel by pixel along the middle row and column and at the corners.
TEST_F(Windows, PanelEdgesInTheClassicColours)
{
    const TColor shadow = RGBColor(128, 128, 128), highlight = RGBColor(255, 255, 255);
    const TColor dark = RGBColor(64, 64, 64), light = RGBColor(212, 208, 200);
    for (TPanel* panel : {Form1->Information, Form2->AcceptSettings}) {
        const QImage shot = panel->grab().toImage();
        const int w = shot.width(), h = shot.height(), mx = w / 2, my = h / 2;
        const auto at = [&](int x, int y) { return FromPixel(shot.pixel(x, y)); };
        // Both lists run from the outermost pixel inwards and end with the panel's own colour,
        // which shows that the edge is exactly three pixels thick. The right and bottom sides swap
        // light and dark, and that makes the edge look sunken.
        const std::vector<TColor> fromTopLeft{shadow, dark, highlight, panel->Color()};
        const std::vector<TColor> fromBottomRight{highlight, light, shadow, panel->Color()};
        for (int i = 0; i < 4; ++i) {
            SCOPED_TRACE(i);
            EXPECT_EQ(at(i, my), fromTopLeft[i]);
            EXPECT_EQ(at(mx, i), fromTopLeft[i]);
            // Counts inwards from the far side: for a width of 42, the values 0 to 3 of i read
            // columns 41, 40, 39 and 38.
            EXPECT_EQ(at(w - 1 - i, my), fromBottomRight[i]);
            EXPECT_EQ(at(mx, h - 1 - i), fromBottomRight[i]);
        }
        // Where two sides meet, one colour has to win. On the outside the highlight of the right
        // and bottom sides takes the shared corners, so only the top left one is shadow. In the
        // bevel, two pixels further in, the shadow takes them in the same way.
        EXPECT_EQ(at(0, 0), shadow);
        EXPECT_EQ(at(w - 1, 0), highlight);
        EXPECT_EQ(at(0, h - 1), highlight);
        EXPECT_EQ(at(w - 1, h - 1), highlight);
        EXPECT_EQ(at(2, 2), highlight);
        EXPECT_EQ(at(w - 3, 2), shadow);
        EXPECT_EQ(at(2, h - 3), shadow);
    }
}

TEST_F(Windows, TabOrder)
{
    TForm2* d = Form2;
    const QList<QWidget*> order{d->BC_Cylinder,         d->BC_Arrows,    d->BC_CurrentStreamlets, d->Ch_CylinderBrush,
                                d->BC_Axes,             d->SaveSetting,  d->Edit_Radius,          d->Edit_NumLines,
                                d->Edit_Divisor,        d->Ch_SpeedUp,   d->Edit_Gustota,         d->Ch_InformationPanel,
                                d->Ch_Help,             d->Edit_Width,   d->Edit_Height,          d->Ch_Axes};
    QList<QWidget*> chain;
    // The focus chain is a ring that also holds labels, panels and the dialog itself. The walk
    // keeps the listed controls and ends when it is back at its start, and starting at the first
    // listed control lines the result up with order.
    QWidget* w = d->BC_Cylinder;
    do {
        if (order.contains(w))
            chain.append(w);
        w = w->nextInFocusChain();
    } while (w != d->BC_Cylinder);
    EXPECT_EQ(chain, order);
    for (QWidget* stop : order)
        EXPECT_NE(stop->focusPolicy() & Qt::TabFocus, 0);
}

// ---- Accepting the dialog ----

struct FakeTarget : SettingsTarget {
    // Takes the main window's place as the dialog's target, so a dialog can be accepted without
    // touching the real window. Its area has the size of the dialog's starting values, 810 by 570.
    TImage image{810, 570};
    bool information = true;
    void SetInformationVisible(bool visible) override { information = visible; }
    TImage& Area() override { return image; }
};

TEST_F(Windows, DivisorBelowFiveBecomesFive)
{
    // The text is replaced only when its value is below 5. "-0" is 0 and becomes "5", while "05",
    // "+6" and " 7" are large enough and keep their spelling, so the field is not rewritten from
    // the parsed number.
    const std::vector<std::pair<QString, QString>> table{
        {"4", "5"},   {"0", "5"},   {"-7", "5"},   {"-0", "5"}, {"+4", "5"},
        {"5", "5"},   {"20", "20"}, {"05", "05"},  {"+6", "+6"}, {" 7", " 7"},
    };
    for (const auto& [typed, kept] : table) {
        // The target is declared before the dialog that points to it, so it is destroyed after it.
        // A new pair for each row keeps one value from affecting the next.
        FakeTarget target;
        TForm2 dialog(&target);
        dialog.Edit_Divisor->setText(typed);
        // The handler is called directly on a dialog that was not shown, so no modal loop is
        // needed here.
        dialog.HideSettingClick(dialog.SaveSetting);
        EXPECT_EQ(dialog.Edit_Divisor->text(), kept) << typed.toStdString();
    }
}

TEST_F(Windows, AcceptShowsThePanelAndSizesTheAreaOnly)
{
    // Something on the picture, which the accept must leave alone.
    QTest::mouseMove(Window(), InImage(300, 200));
    // Copies are taken before the accept, since the test has to show that neither the picture nor
    // the scene's background is resized or redrawn by it.
    const QImage before = Form1->Area().Picture().Image().copy();
    const QImage background = Scene().Background.Image().copy();

    Choose(Form1->MProperties, [] {
        Form2->Ch_InformationPanel->setChecked(false);
        Form2->Edit_Width->setText("500");
        Form2->Edit_Height->setText("300");
        Accept();
        EXPECT_FALSE(Form2->isVisible());
    });
    EXPECT_TRUE(Reports().isEmpty()) << Reports().join('\n').toStdString();
    EXPECT_FALSE(Form1->Information->isVisible());
    EXPECT_EQ(Form1->Area().Width(), 500);
    EXPECT_EQ(Form1->Area().Height(), 300);
    EXPECT_EQ(Form1->Image->size(), QSize(500, 300));
    EXPECT_EQ(Form1->Image->pos(), QPoint(4, 54));
    // The area now measures 500 by 300, but its picture keeps its own size and content: the new
    // size limits what is shown, not what is stored.
    EXPECT_EQ(Form1->Area().Picture().Image(), before);
    EXPECT_EQ(Scene().Background.Image(), background);

    // The size fields still hold 500 and 300 from the first accept, so this round changes just the
    // visibility of the panel.
    Choose(Form1->MProperties, [] {
        Form2->Ch_InformationPanel->setChecked(true);
        Accept();
    });
    EXPECT_TRUE(Form1->Information->isVisible());
}

TEST_F(Windows, AcceptTakesSizesOfZeroAndBelow)
{
    // Zero and negative sizes parse as integers, so they are accepted without a report. The last
    // pair checks both sides at 0 together.
    const std::vector<std::pair<QString, QString>> sizes{{"0", "570"}, {"810", "0"}, {"-5", "-20"}, {"0", "0"}};
    for (const auto& [width, height] : sizes) {
        SCOPED_TRACE((width + "x" + height).toStdString());
        Choose(Form1->MProperties, [&] {
            Form2->Edit_Width->setText(width);
            Form2->Edit_Height->setText(height);
            Accept();
            EXPECT_FALSE(Form2->isVisible());
        });
        EXPECT_TRUE(Reports().isEmpty());
        EXPECT_EQ(Form1->Area().Width(), width.toInt());
        EXPECT_EQ(Form1->Area().Height(), height.toInt());
        // The area remembers the number as typed, but a widget cannot be narrower than 0. For "-5"
        // the area reports -5 and the widget 0.
        EXPECT_EQ(Form1->Image->width(), std::max(0, width.toInt()));
        EXPECT_EQ(Form1->Image->height(), std::max(0, height.toInt()));
        // The picture keeps its 810 columns, so entering a larger size later can show it whole
        // again.
        EXPECT_EQ(Form1->Area().Picture().Width(), 810);
        // The grab of the window paints whatever size the area has.
        EXPECT_FALSE(Form1->grab().isNull());
    }
}

struct FailingAccept {
    const char* name;
    QString height, width, divisor;
    int heightAfter, widthAfter;
    QString divisorAfter;
    QString report;
};

TEST_F(Windows, FailingAcceptStopsAtTheFailingRead)
{
    // The accept sets the panel, then reads height, width and divisor in this order and stops at
    // the first that fails, without taking back what it did. A bad height leaves 570 by 810, a bad
    // width has already set the height to 300, and a bad divisor comes after both. The divisor "2"
    // stays "2" in the first two rows because the step that raises it to 5 is not reached.
    const std::vector<FailingAccept> table{
        {"height", "3x", "400", "2", 570, 810, "2", "'3x' is not a valid integer value."},
        {"width", "300", "", "2", 300, 810, "2", "'' is not a valid integer value."},
        {"divisor", "300", "400", "z", 300, 400, "z", "'z' is not a valid integer value."},
    };
    for (const FailingAccept& row : table) {
        SCOPED_TRACE(row.name);
        // A failed accept leaves a part of its changes behind, so each row starts from the same
        // size and a visible panel. SetImageSize takes the height first and then the width.
        render::SetImageSize(Form1->Area(), 570, 810);
        Form1->Information->setVisible(true);
        Reports().clear();
        Choose(Form1->MProperties, [&] {
            Form2->Ch_InformationPanel->setChecked(false);
            Form2->Edit_Height->setText(row.height);
            Form2->Edit_Width->setText(row.width);
            Form2->Edit_Divisor->setText(row.divisor);
            Accept();
            EXPECT_TRUE(Form2->isVisible());
            EXPECT_EQ(Reports(), QStringList{row.report});
            // The panel is already hidden although the accept failed, because its check box is
            // applied before the first number is read.
            EXPECT_FALSE(Form1->Information->isVisible());
            EXPECT_EQ(Form1->Area().Height(), row.heightAfter);
            EXPECT_EQ(Form1->Area().Width(), row.widthAfter);
            EXPECT_EQ(Form2->Edit_Divisor->text(), row.divisorAfter);
            // Put right, the same button closes it.
            Form2->Edit_Height->setText("570");
            Form2->Edit_Width->setText("810");
            Form2->Edit_Divisor->setText("20");
            Form2->Ch_InformationPanel->setChecked(true);
            Accept();
            EXPECT_FALSE(Form2->isVisible());
        });
    }
}

TEST_F(Windows, OnlyTheAcceptButtonClosesTheDialog)
{
    int picked = 0;
    // Counts how often a colour button was pressed. Enter in a field would raise it if a button
    // acted as the dialog's default.
    Form2->ColorDialog = [&](TColor) -> std::optional<TColor> {
        ++picked;
        return std::nullopt;
    };
    Choose(Form1->MPerfectLiquid, [&] {
        QTest::keyClick(Form2, Qt::Key_Escape);
        EXPECT_TRUE(Form2->isVisible());
        // QWidget::close() returns false when the close event is refused, so the result and the
        // visibility are both checked.
        EXPECT_FALSE(Form2->close());
        EXPECT_TRUE(Form2->isVisible());
        // The window manager's request, as for its close button or Alt+F4.
        QCloseEvent request;
        QCoreApplication::sendEvent(Form2, &request);
        EXPECT_FALSE(request.isAccepted());
        // The same request through the native window, which reaches the dialog by the platform's
        // path and not by a direct call.
        Form2->windowHandle()->close();
        EXPECT_TRUE(Form2->isVisible());
        // Enter in an edit field presses no button.
        Form2->Edit_Radius->setFocus();
        QTest::keyClick(Form2->Edit_Radius, Qt::Key_Return);
        EXPECT_TRUE(Form2->isVisible());
        EXPECT_EQ(picked, 0);
        Accept();
        EXPECT_FALSE(Form2->isVisible());
    });
}

// No button of the dialog is framed as its default button, whichever view is
// shown and wherever the focus is; Enter clicks the focused button only.
TEST_F(Windows, NoButtonOfTheDialogIsADefaultButton)
{
    int picked = 0;
    Form2->ColorDialog = [&](TColor) -> std::optional<TColor> {
        ++picked;
        return std::nullopt;
    };
    const std::vector<GlyphButton*> buttons{Form2->BC_Cylinder, Form2->BC_Arrows, Form2->BC_CurrentStreamlets,
                                        Form2->BC_Axes, Form2->SaveSetting};
    // Repeats the check for all five buttons and names the moment in the message, because the
    // default button can change with the focus.
    const auto noDefault = [&](const char* where) {
        for (GlyphButton* b : buttons)
            EXPECT_FALSE(b->isDefault()) << b->text().toStdString() << " is the default button " << where;
    };
    for (QAction* view : {Form1->MPerfectLiquid, Form1->MProperties}) {
        SCOPED_TRACE(view->text().toStdString());
        Choose(view, [&] {
            noDefault("when the dialog opens");
            for (GlyphButton* b : buttons) {
                // A hidden button cannot take the focus, and each view hides some of them.
                if (!b->isVisible())
                    continue;
                // In a QDialog, a push button with autoDefault becomes the default button when it
                // gets the focus, so each button is checked while focused and not just at opening.
                b->setFocus(Qt::TabFocusReason);
                noDefault("with a button focused");
            }
            Form2->Edit_Radius->setFocus();
            noDefault("with an edit field focused");
        });
    }
    EXPECT_EQ(picked, 0);

    Choose(Form1->MPerfectLiquid, [&] {
        // The cylinder's button looks like its neighbours: no darker frame.
        Form2->Edit_Radius->setFocus();
        const QImage cylinder = Form2->BC_Cylinder->grab().toImage();
        const QImage arrows = Form2->BC_Arrows->grab().toImage();
        ASSERT_EQ(cylinder.size(), arrows.size());
        // The captions differ, so whole images cannot be compared. For a button of 65 by 27 these
        // points are the middle of the left and top edges, one pixel further in on each, and the
        // middle of the right edge, where a default button's frame would show.
        for (const QPoint p : {QPoint(0, 13), QPoint(1, 13), QPoint(32, 0), QPoint(32, 1), QPoint(64, 13)})
            EXPECT_EQ(cylinder.pixel(p), arrows.pixel(p)) << p.x() << "," << p.y();
        // Enter in an edit field clicks nothing; on a focused button it clicks that one.
        QTest::keyClick(Form2->Edit_Radius, Qt::Key_Return);
        EXPECT_EQ(picked, 0);
        Form2->BC_Arrows->setFocus();
        QTest::keyClick(Form2->BC_Arrows, Qt::Key_Return);
        EXPECT_EQ(picked, 1);
        Form2->BC_Axes->setFocus();
        // Enter on the number pad has its own key code and modifier, so it is tested apart from
        // Return.
        QTest::keyClick(Form2->BC_Axes, Qt::Key_Enter, Qt::KeypadModifier);
        EXPECT_EQ(picked, 2);
        EXPECT_TRUE(Form2->isVisible());
        Form2->SaveSetting->setFocus();
        // The focused accept button closes the dialog from the keyboard, which makes this the last
        // step: the checks before it need the dialog open.
        QTest::keyClick(Form2->SaveSetting, Qt::Key_Return);
        EXPECT_FALSE(Form2->isVisible()) << "Enter on the focused accept button accepts";
    });
}

// ---- The colour picker ----

struct Pick {
    GlyphButton* TForm2::*button;
    std::optional<TColor> reply;
    // The colour the picker is expected to be offered, while reply is what it answers; an empty
    // reply is a cancel. The list after it holds the colours expected on all four buttons
    // afterwards, so a change to the wrong button shows up.
    TColor preset;
    std::vector<std::pair<GlyphButton* TForm2::*, TColor>> colours;
};

TEST_F(Windows, ColourPickerOpensOnTheLastConfirmedColour)
{
    constexpr TColor c1 = RGBColor(10, 20, 30), c2 = RGBColor(40, 50, 60), c3 = RGBColor(70, 80, 90);
    constexpr TColor arrows = RGBColor(179, 64, 191);
    // One dialog goes through all rows, so they build on each other. The preset is shared by the
    // buttons: after c1 for the cylinder, the arrows are offered c1 and cancel, and the axes are
    // then offered c1 again and take c2. In the fifth row the cylinder, itself c1, is offered c3,
    // the last colour confirmed on any button.
    const std::vector<Pick> picks{
        {&TForm2::BC_Cylinder, c1, clBlack,
         {{&TForm2::BC_Cylinder, c1}, {&TForm2::BC_Arrows, arrows}, {&TForm2::BC_CurrentStreamlets, clBlue},
          {&TForm2::BC_Axes, clMaroon}}},
        {&TForm2::BC_Arrows, std::nullopt, c1,
         {{&TForm2::BC_Cylinder, c1}, {&TForm2::BC_Arrows, arrows}, {&TForm2::BC_CurrentStreamlets, clBlue},
          {&TForm2::BC_Axes, clMaroon}}},
        {&TForm2::BC_Axes, c2, c1,
         {{&TForm2::BC_Cylinder, c1}, {&TForm2::BC_Arrows, arrows}, {&TForm2::BC_CurrentStreamlets, clBlue},
          {&TForm2::BC_Axes, c2}}},
        {&TForm2::BC_CurrentStreamlets, c3, c2,
         {{&TForm2::BC_Cylinder, c1}, {&TForm2::BC_Arrows, arrows}, {&TForm2::BC_CurrentStreamlets, c3},
          {&TForm2::BC_Axes, c2}}},
        {&TForm2::BC_Cylinder, std::nullopt, c3,
         {{&TForm2::BC_Cylinder, c1}, {&TForm2::BC_Arrows, arrows}, {&TForm2::BC_CurrentStreamlets, c3},
          {&TForm2::BC_Axes, c2}}},
        {&TForm2::BC_Arrows, c1, c3,
         {{&TForm2::BC_Cylinder, c1}, {&TForm2::BC_Arrows, c1}, {&TForm2::BC_CurrentStreamlets, c3},
          {&TForm2::BC_Axes, c2}}},
    };
    TForm2 dialog;
    for (std::size_t i = 0; i < picks.size(); ++i) {
        SCOPED_TRACE(i);
        const Pick& pick = picks[i];
        std::vector<TColor> presets;
        // The hook is set anew for each row because it refers to the presets and the pick of the
        // current pass, which end with it.
        dialog.ColorDialog = [&](TColor preset) {
            presets.push_back(preset);
            return pick.reply;
        };
        QTest::mouseClick(dialog.*pick.button, Qt::LeftButton);
        // Comparing the whole list also shows that one click asks the picker once.
        ASSERT_EQ(presets, std::vector<TColor>{pick.preset});
        for (const auto& [button, colour] : pick.colours)
            EXPECT_EQ((dialog.*button)->FontColor(), colour) << (dialog.*button)->text().toStdString();
    }
}

// ---- The animation behind the dialog ----

TEST_F(Windows, TicksRunBehindTheDialogAndReadItAsItStands)
{
    StartAnimation();
    // The cylinder's stored position stays put while the animation runs, so it can be compared
    // after the dialog has closed.
    const int xBefore = Scene().CylinderX;
    constexpr TColor fresh = RGBColor(20, 200, 40);
    Form2->ColorDialog = [](TColor) -> std::optional<TColor> { return fresh; };
    Choose(Form1->MPerfectLiquid, [&] {
        EXPECT_TRUE(Form1->Timer->Enabled());
        // The ticks read the dialog's controls directly, so the new colour and the 3 lines take
        // effect before anything is accepted.
        QTest::mouseClick(Form2->BC_CurrentStreamlets, Qt::LeftButton);
        Form2->Edit_NumLines->setText("3");
        const double t0 = Scene().Time;
        // Waiting for the scene's time to grow by 2 makes sure that a picture was drawn after both
        // changes. Until lets events run, so the ticks arrive while the dialog is still open.
        ASSERT_TRUE(Until([&] { return Scene().Time >= t0 + 2; }));
        const QImage& picture = Form1->Area().Picture().Image();
        EXPECT_GT(CountPixels(picture, fresh), 0);
        // The earlier lines were blue. That none is left shows that a tick replaces the whole
        // family and does not draw over it.
        EXPECT_EQ(CountPixels(picture, clBlue), 0);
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
    SetErrorSink([&](const QString& text) {
        Reports().append(text);
        const double opened = Scene().Time;
        // Waits inside the tick that failed, so later ticks run nested in it. They meet the same
        // bad field, yet the list must still hold one entry at the end.
        Until([&] { return Scene().Time >= opened + 5; });
        timeWhileOpen = Scene().Time - opened;
    });
    Form2->Edit_NumLines->setText("q");
    ASSERT_TRUE(Until([&] { return timeWhileOpen >= 0; }));
    // The replaced sink refers to a local variable of this test, so the plain one goes back before
    // that variable ends.
    SetErrorSink([](const QString& text) { Reports().append(text); });
    EXPECT_GE(timeWhileOpen, 5) << "the ticks went on while the report was open";
    EXPECT_EQ(Reports(), QStringList{"'q' is not a valid floating point value."}) << "one report for the run";
    EXPECT_TRUE(Form1->Timer->Enabled());
}

TEST_F(Windows, ViscousModeFreezesThePictureWhileTimeRuns)
{
    StartAnimation();
    Choose(Form1->MViscousFluid, [&] {
        EXPECT_TRUE(Form1->Timer->Enabled());
        // Taken after the viscous mode was chosen, so the reference is the last picture drawn
        // before the freeze. The wait for 3 more units of time shows that ticks still come and
        // just leave the picture alone.
        const QImage frozen = Form1->Area().Picture().Image().copy();
        const double t0 = Scene().Time;
        ASSERT_TRUE(Until([&] { return Scene().Time >= t0 + 3; }));
        EXPECT_EQ(Form1->Area().Picture().Image(), frozen);
    });
    EXPECT_EQ(Scene().Step, Phase::Running);
    EXPECT_TRUE(Form1->Timer->Enabled());
    EXPECT_EQ(Form1->windowTitle(), "Движение цилиндра в вязкой жидкости");
}

// ---- The pointer ----

struct PointerCase {
    const char* name;
    Phase stepBefore;
    bool timerBefore;
    // Receives one point in the drawing area and one in the margin outside it, so a row can press
    // at one and release at the other.
    std::function<void(QWindow*, QPoint inside, QPoint outside)> act;
    Phase stepAfter;
    bool timerAfter;
};

TEST_F(Windows, DrawingAreaClickRules)
{
    using namespace QTest;
    const std::vector<PointerCase> table{
        {"press and release inside", Phase::Placing, false,
         [](QWindow* w, QPoint in, QPoint) { mouseClick(w, Qt::LeftButton, {}, in); }, Phase::Velocity, false},
        {"release outside", Phase::Placing, false,
         [](QWindow* w, QPoint in, QPoint out) {
             // A left click counts when press and release both fall in the drawing area. This row
             // and the next each break one half of that rule, and the step stays where it was.
             mousePress(w, Qt::LeftButton, {}, in);
             mouseRelease(w, Qt::LeftButton, {}, out);
         },
         Phase::Placing, false},
        {"press outside, release inside", Phase::Placing, false,
         [](QWindow* w, QPoint in, QPoint out) {
             mousePress(w, Qt::LeftButton, {}, out);
             mouseRelease(w, Qt::LeftButton, {}, in);
         },
         Phase::Placing, false},
        {"double click", Phase::Placing, false,
         [](QWindow* w, QPoint in, QPoint) {
             // A double click with the left button moves the machine on by one step, from Placing
             // to Velocity, and not by two.
             mouseDClick(w, Qt::LeftButton, {}, in);
             mouseRelease(w, Qt::LeftButton, {}, in);
         },
         Phase::Velocity, false},
        {"left press alone", Phase::Acceleration, false,
         [](QWindow* w, QPoint in, QPoint) { mousePress(w, Qt::LeftButton, {}, in); }, Phase::Acceleration, false},
        {"middle press", Phase::Acceleration, false,
         [](QWindow* w, QPoint in, QPoint) {
             mousePress(w, Qt::MiddleButton, {}, in);
             mouseRelease(w, Qt::MiddleButton, {}, in);
         },
         Phase::Acceleration, false},
        {"right press", Phase::Acceleration, false,
         [](QWindow* w, QPoint in, QPoint) {
             // What the right button does depends on the step: in Acceleration it goes back to
             // Velocity, and in Running it starts or stops the timer, as the last two rows show.
             mousePress(w, Qt::RightButton, {}, in);
             mouseRelease(w, Qt::RightButton, {}, in);
         },
         Phase::Velocity, false},
        // Each press of a right double click reaches the handler: two toggles.
        {"right double click", Phase::Running, false,
         [](QWindow* w, QPoint in, QPoint) {
             mouseDClick(w, Qt::RightButton, {}, in);
             mouseRelease(w, Qt::RightButton, {}, in);
         },
         Phase::Running, false},
        {"right click", Phase::Running, false,
         [](QWindow* w, QPoint in, QPoint) { mouseClick(w, Qt::RightButton, {}, in); }, Phase::Running, true},
    };
    for (const PointerCase& row : table) {
        SCOPED_TRACE(row.name);
        // A press elsewhere than the pointer is comes after a move there:
        // make that move before the row starts.
        mouseMove(Window(), InImage(100, 100));
        // The step is set by hand, without the clicks that lead to it. The snapshot those clicks
        // would have taken is therefore filled from the current picture.
        Scene().Step = row.stepBefore;
        Scene().Snapshot.Assign(Form1->Area().Picture());
        Form1->SetTimerEnabled(row.timerBefore);
        // Kept for the failure message, since the row's action may change the step in the scene.
        const Phase steps = Scene().Step;
        row.act(Window(), InImage(100, 100), InClient(2, 600));
        EXPECT_EQ(Scene().Step, row.stepAfter) << "from " << StepNumber(steps);
        EXPECT_EQ(Form1->Timer->Enabled(), row.timerAfter);
        // A timer started by this row would otherwise tick into the next one and change its scene.
        Form1->Timer->SetEnabled(false);
        // A left button left down by the row is let go outside, clicking nothing.
        if (QGuiApplication::mouseButtons() & Qt::LeftButton)
            mouseRelease(Window(), Qt::LeftButton, {}, InClient(2, 600));
    }
}

TEST_F(Windows, MovesWithoutAButtonAreReported)
{
    // No button is down here, so the event arrives only if the drawing area tracks the mouse. The
    // text, the cursor and the cylinder's position come from this one move.
    QTest::mouseMove(Window(), InImage(200, 150));
    EXPECT_EQ(Form1->I_L1->text(), "200 : 150");
    EXPECT_EQ(Form1->CurrentCursor(), Cursor::SizeAll);
    EXPECT_EQ(Scene().CylinderX, 200);
}

TEST_F(Windows, OnlyTheLeftButtonCapturesThePointer)
{
    SceneState& s = Scene();
    s.CylinderX = s.CylinderY = 100;
    s.Step = Phase::Velocity;
    s.Snapshot.Assign(Form1->Area().Picture());

    // Left held: the move outside is the area's, at coordinates outside it.
    Form1->SetCursor(Cursor::SizeAll);
    QTest::mousePress(Window(), Qt::LeftButton, {}, InImage(100, 100));
    QTest::mouseMove(Window(), InClient(2, 154));
    // The client point (2, 154) is (-2, 100) for the drawing area, which gives (-2 - 100) / 20 =
    // -5.1 across and (100 - 100) / 20 = 0 down.
    EXPECT_DOUBLE_EQ(s.SpeedX, (-2.0 - 100) / 20);
    EXPECT_DOUBLE_EQ(s.SpeedY, 0);
    // Released outside the area, the button makes no click, so the step stays at Velocity for the
    // second half of the test.
    QTest::mouseRelease(Window(), Qt::LeftButton, {}, InClient(2, 154));

    // Right held: the move over the client area is the window's.
    s.SpeedX = 0;
    // The cursor serves as a marker: a move handled by the window puts it back to Default, while a
    // move that nobody handles leaves SizeAll in place.
    Form1->SetCursor(Cursor::SizeAll);
    QTest::mousePress(Window(), Qt::RightButton, {}, InImage(100, 100));
    QTest::mouseMove(Window(), InClient(2, 154));
    EXPECT_EQ(s.SpeedX, 0);
    EXPECT_EQ(Form1->CurrentCursor(), Cursor::Default);
    // ... and over the panel, nobody's.
    Form1->SetCursor(Cursor::SizeAll);
    QTest::mouseMove(Window(), InClient(400, 25));
    EXPECT_EQ(Form1->CurrentCursor(), Cursor::SizeAll);
    EXPECT_EQ(s.SpeedX, 0);
    QTest::mouseRelease(Window(), Qt::RightButton, {}, InClient(400, 25));
}

// A right or middle press outside the drawing area captures nothing either:
// a drag from there over the drawing area gives the area its moves.
TEST_F(Windows, OtherButtonsPressedOutsideTheAreaCaptureNothing)
{
    struct Row {
        const char* name;
        Qt::MouseButton button;
        QPoint pressAt;  // in the client area
    };
    const Row rows[] = {
        {"right on the margin", Qt::RightButton, {2, 154}},
        {"middle on the margin", Qt::MiddleButton, {2, 154}},
        {"right below the area", Qt::RightButton, {400, 627}},
        {"right on the panel", Qt::RightButton, {400, 25}},
        {"middle on the panel", Qt::MiddleButton, {700, 40}},
    };
    SceneState& s = Scene();
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // Each row puts the cylinder back to (100, 100) with no velocity, so the numbers expected
        // below come from its own move.
        s.CylinderX = s.CylinderY = 100;
        s.Step = Phase::Velocity;
        s.SpeedX = s.SpeedY = 0;
        s.Snapshot.Assign(Form1->Area().Picture());
        QTest::mouseMove(Window(), InClient(row.pressAt.x(), row.pressAt.y()));
        QTest::mousePress(Window(), row.button, {}, InClient(row.pressAt.x(), row.pressAt.y()));
        // Set after the press, so that a later change of the cursor can come only from the moves
        // that follow.
        Form1->SetCursor(Cursor::SizeAll);
        QTest::mouseMove(Window(), InImage(150, 60));
        // From (100, 100) to (150, 60) the divisor 20 gives 50 / 20 = 2.5 across and -40 / 20 = -2
        // down. The text turns the vertical sign round, so up is positive, and the speed is the
        // root of 6.25 + 4.
        EXPECT_EQ(s.SpeedX, 2.5) << "the move did not reach the drawing area";
        EXPECT_EQ(s.SpeedY, -2);
        EXPECT_EQ(Form1->CurrentCursor(), Cursor::Default);
        EXPECT_EQ(Form1->I_L1->text(), "Скорость цилиндра равна:   3.20156211871642;  Vx = 2.5;  Vy = 2");
        // Back over the margin the move is the window's, and over the panel nobody's.
        Form1->SetCursor(Cursor::SizeAll);
        QTest::mouseMove(Window(), InClient(2, 300));
        EXPECT_EQ(Form1->CurrentCursor(), Cursor::Default);
        // The speed is unchanged, which shows that the drawing area did not get this move.
        EXPECT_EQ(s.SpeedX, 2.5);
        Form1->SetCursor(Cursor::SizeAll);
        QTest::mouseMove(Window(), InClient(300, 30));
        EXPECT_EQ(Form1->CurrentCursor(), Cursor::SizeAll);
        QTest::mouseRelease(Window(), row.button, {}, InClient(300, 30));
        EXPECT_EQ(s.Step, Phase::Velocity);
    }
}

// The divisor 0 makes a velocity move fail after its line is drawn; the
// screen shows the line all the same, without waiting for another cause to paint.
TEST_F(Windows, MoveThatFailsPartWayShowsWhatItDrew)
{
    const auto onScreen = [](int x, int y) {
        const QPoint at = Form1->Image->mapTo(Form1, QPoint(x, y));
        // Reads the pixel from the screen itself. QWidget::grab() would paint the widget on
        // request and so hide a missing repaint, the very thing this test looks for.
        const QImage shot = Form1->screen()->grabWindow(Form1->winId(), at.x(), at.y(), 1, 1).toImage();
        // A grab that gives no image counts as white, so the wait simply tries again.
        return shot.isNull() ? TColor(clWhite) : FromPixel(shot.pixel(0, 0));
    };
    QTest::mouseMove(Window(), InImage(200, 300));
    QTest::mouseClick(Window(), Qt::LeftButton, {}, InImage(200, 300));
    // The point (210, 310) is about 14 pixels from the centre at (200, 300), well inside a
    // cylinder with the starting radius of 30.
    ASSERT_TRUE(Until([&] { return onScreen(210, 310) == clRed; })) << "the screen does not show the cylinder";
    // The point is halfway along the coming line from (200, 300) to (400, 400). It must be white
    // now, or its colour later would not show that the line was drawn.
    ASSERT_EQ(onScreen(300, 350), clWhite);

    // The field is changed without an accept, so the rule that raises a divisor below 5 does not
    // apply and the move divides by 0.
    Form2->Edit_Divisor->setText("0");
    QTest::mouseMove(Window(), InImage(400, 400));
    EXPECT_EQ(Reports(), QStringList{"Floating point division by zero."});
    EXPECT_EQ(Form1->Area().Canvas().Pixel(300, 350), 12533939) << "the line is drawn before the division";
    EXPECT_TRUE(Until([&] { return onScreen(300, 350) == 12533939; })) << "the line never reached the screen";
    // The division fails before the speed is stored, so the old value of 0 remains.
    EXPECT_EQ(Scene().SpeedX, 0);
}

TEST_F(Windows, MoveOverTheClientAreaResetsTheCursor)
{
    Form1->SetCursor(Cursor::SizeAll);
    QTest::mouseMove(Window(), InClient(2, 600));
    EXPECT_EQ(Form1->CurrentCursor(), Cursor::Default);
    EXPECT_EQ(Form1->cursor().shape(), Qt::ArrowCursor);
    // Below the drawing area too.
    Form1->SetCursor(Cursor::SizeAll);
    // The drawing area ends at row 623 and the client area at 629, so this point lies in the strip
    // between them.
    QTest::mouseMove(Window(), InClient(400, 627));
    EXPECT_EQ(Form1->CurrentCursor(), Cursor::Default);
}

TEST_F(Windows, InformationPanelSwallowsMoves)
{
    Form1->SetCursor(Cursor::SizeAll);
    QTest::mouseMove(Window(), InClient(400, 25));
    // The second move is inside the panel too, over its text lines: they must not pass the move on
    // to the window either.
    QTest::mouseMove(Window(), InClient(10, 10));
    EXPECT_EQ(Form1->CurrentCursor(), Cursor::SizeAll);
    // Hidden, the panel leaves its place to the client area.
    Form1->Information->setVisible(false);
    // The same point as before now belongs to the client area, so the only difference is the
    // hidden panel.
    QTest::mouseMove(Window(), InClient(400, 25));
    EXPECT_EQ(Form1->CurrentCursor(), Cursor::Default);
}

TEST_F(Windows, DrawingAreaShowsTheWindowCursor)
{
    // Without a cursor of its own the drawing area takes the one set for the window, so SetCursor
    // has to change just one widget.
    EXPECT_FALSE(Form1->Image->testAttribute(Qt::WA_SetCursor));
    Form1->SetCursor(Cursor::SizeAll);
    EXPECT_EQ(Form1->Image->cursor().shape(), Qt::SizeAllCursor);
    // The panel and the menu bar keep the arrow.
    EXPECT_EQ(Form1->Information->cursor().shape(), Qt::ArrowCursor);
    EXPECT_EQ(Form1->MainMenu->cursor().shape(), Qt::ArrowCursor);
    Form1->SetCursor(Cursor::Default);
    EXPECT_EQ(Form1->Image->cursor().shape(), Qt::ArrowCursor);
}

TEST_F(Windows, PictureShowsAtItsOwnSizeFromTheTopLeft)
{
    // A picture with a mark at each corner of a 100 x 80 box at (0, 0).
    TCanvas& c = Form1->Area().Canvas();
    // The lines are drawn straight into the picture, without the step machine, so the content is
    // known and does not depend on the scene.
    c.Pen.Color = clRed;
    c.MoveTo(0, 0);
    c.LineTo(100, 0);
    c.MoveTo(0, 79);
    c.LineTo(100, 79);
    const QImage picture = Form1->Area().Picture().Image().copy();

    // One area smaller than the 810 by 570 picture, one larger and one equal. Scaling or centring
    // would move the marks in the first two cases.
    const std::vector<QSize> areas{{400, 300}, {815, 575}, {810, 570}};
    for (const QSize& area : areas) {
        SCOPED_TRACE(area.width());
        render::SetImageSize(Form1->Area(), area.height(), area.width());
        ASSERT_EQ(Form1->Image->size(), area);
        // The client area is grabbed and cut to the drawing area's rectangle, so whatever the
        // drawing area leaves unpainted shows the background behind it.
        const QImage shown = Form1->Client->grab(Form1->Image->geometry()).toImage();
        for (const QPoint p : {QPoint(0, 0), QPoint(99, 0), QPoint(50, 79), QPoint(50, 40), QPoint(399, 299)})
            EXPECT_EQ(FromPixel(shown.pixel(p)), FromPixel(picture.pixel(p))) << p.x() << "," << p.y();
        // Beyond the picture, the window's colour.
        if (area.width() > 810) {
            // The point (812, 572) is inside the area of 815 by 575 but past the last row and
            // column of the picture.
            EXPECT_EQ(FromPixel(shown.pixel(812, 572)), RGBColor(166, 202, 240));
        }
    }
}

}  // namespace
