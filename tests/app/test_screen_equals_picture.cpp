#include <gtest/gtest.h>

#include <QAction>
#include <QBackingStore>
#include <QPainter>
#include <QShortcut>
#include <QTest>
#include <QTimer>
#include <QWindow>
#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/DrawingArea.h"
#include "app/KeyBindings.h"
#include "app/MainWindow.h"
#include "platform/ErrorReport.h"
#include "scene/SettingsTable.h"
#include "settings/SettingsDialog.h"
#include "tests/support/BitmapPixels.h"
#include "tests/support/ProgramUnderTest.h"
#include "tests/support/Strings.h"

using platform::SetErrorSink;

// The drawing area as the screen shows it (the window's backing store on the
// offscreen platform) against the picture, pixel for pixel, while only what
// changed is repainted. Run at the scale QT_SCALE_FACTOR gives.

namespace {

// What the drawing area gave the screen, and its paint events.
class ShowWatch : public QObject {
public:
    explicit ShowWatch(app::DrawingArea& area) : area_(area)
    {
        connection_ = QObject::connect(&area, &app::DrawingArea::Shown, [this](const QRegion& region) {
            shown += region;
            ++showings;
        });
        area_.installEventFilter(this);
    }
    ~ShowWatch() override
    {
        QObject::disconnect(connection_);
        area_.removeEventFilter(this);
    }
    void Reset()
    {
        shown = QRegion();
        showings = 0;
        paints = 0;
    }
    QRegion shown;
    int showings = 0;
    int paints = 0;

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint)
            ++paints;
        return false;
    }

private:
    app::DrawingArea& area_;
    QMetaObject::Connection connection_;
};

class ScreenEqualsPicture : public ::testing::Test {
protected:
    void SetUp() override
    {
        SetErrorSink([](const std::u16string& text) { ADD_FAILURE() << "reported: " << platform::ToUtf8(text); });
        qApp->setQuitOnLastWindowClosed(false);
        program_ = std::make_unique<ProgramUnderTest>();
        Form1 = program_->Form1;
        Form2 = program_->Form2;
        ASSERT_TRUE(program_->Show());
        Settle();
        watch_ = std::make_unique<ShowWatch>(*Form1->Image);
    }
    void TearDown() override
    {
        watch_.reset();
        program_.reset();
        SetErrorSink(nullptr);
    }

    // Lets the asked-for paints reach the backing store.
    static void Settle()
    {
        for (int i = 0; i < 5; ++i) {
            QCoreApplication::sendPostedEvents();
            QCoreApplication::processEvents();
        }
    }

    QPoint InImage(int x, int y) { return Form1->Image->mapTo(Form1, QPoint(x, y)); }
    void Move(int x, int y) { QTest::mouseMove(Form1->windowHandle(), InImage(x, y)); }
    void Click(int x, int y) { QTest::mouseClick(Form1->windowHandle(), Qt::LeftButton, {}, InImage(x, y)); }

    // Every device pixel of the drawing area on the screen against the
    // picture pixel it shows; the number of those that differ. With before,
    // only where the picture differs from it.
    int WrongPixels(const char* when, const QImage* before = nullptr)
    {
        const qreal ratio = Form1->devicePixelRatioF();
        // The offscreen platform's screen is the window's backing store, in device pixels.
        QPaintDevice* device = Form1->backingStore()->paintDevice();
        EXPECT_EQ(device->devType(), QInternal::Image) << "run on the offscreen platform";
        if (device->devType() != QInternal::Image)
            return -1;
        const QImage& screen = *static_cast<const QImage*>(device);
        const QImage picture = PixelsOf(Form1->Area().Picture());
        const QPointF area = Form1->Image->mapTo(Form1, QPointF(0, 0));
        const int width = Form1->Image->width();
        const int height = Form1->Image->height();
        EXPECT_GE(screen.width(), static_cast<int>((area.x() + width) * ratio)) << when;
        int wrong = 0;
        for (int j = static_cast<int>(area.y() * ratio); j < (area.y() + height) * ratio && j < screen.height(); ++j)
            for (int i = static_cast<int>(area.x() * ratio); i < (area.x() + width) * ratio && i < screen.width();
                 ++i) {
                // Device pixels on the area's edge belong to the neighbour at fractional ratios.
                const QPointF centre((i + 0.5) / ratio - area.x(), (j + 0.5) / ratio - area.y());
                if (centre.x() <= 0 || centre.y() <= 0 || centre.x() >= width || centre.y() >= height)
                    continue;
                const QPoint p =
                    app::DrawingArea::PicturePixel(QPointF(i / ratio - area.x(), j / ratio - area.y()), ratio);
                if (!picture.rect().contains(p) || (before && before->pixel(p) == picture.pixel(p)))
                    continue;
                if ((screen.pixel(i, j) & 0xFFFFFFu) != (picture.pixel(p) & 0xFFFFFFu) && wrong++ == 0)
                    ADD_FAILURE() << when << ": device pixel " << i << "," << j << " does not show picture pixel "
                                  << p.x() << "," << p.y();
            }
        return wrong;
    }

    // Settles, then checks the screen against the picture.
    void ExpectShown(const char* when)
    {
        Settle();
        EXPECT_EQ(WrongPixels(when), 0) << when;
    }

    // The animation started through the pointer, its timer then held so that
    // the test gives the ticks itself.
    void StartAnimation()
    {
        Move(200, 300);
        Click(200, 300);
        ExpectShown("placed");
        Move(260, 290);
        ExpectShown("velocity dragged");
        Click(260, 290);
        Move(261, 290);
        ExpectShown("family shown");
        Click(261, 290);
        Move(262, 290);
        ASSERT_EQ(program_->Scene().Step, scene::Phase::Running);
        ASSERT_TRUE(Form1->Timer->Enabled());
        Form1->Timer->SetEnabled(false);
    }

    std::unique_ptr<ProgramUnderTest> program_;
    app::TForm1* Form1 = nullptr;
    settings::TForm2* Form2 = nullptr;
    std::unique_ptr<ShowWatch> watch_;
};

TEST_F(ScreenEqualsPicture, ThroughMovesTicksAPauseAndADialog)
{
    ExpectShown("at the start");
    for (const QPoint p : {QPoint(100, 100), QPoint(101, 100), QPoint(400, 300), QPoint(5, 5), QPoint(805, 565)}) {
        Move(p.x(), p.y());
        ExpectShown("a placing move");
    }
    StartAnimation();
    for (int tick = 0; tick < 6; ++tick) {
        Form1->Timer->OnTimer();
        ExpectShown("a tick");
    }
    // Ticks inside one handler: the screen takes only the last picture, once.
    watch_->Reset();
    Form1->Handle([this] {
        for (int tick = 0; tick < 3; ++tick)
            Form1->TimerTimer();
    });
    EXPECT_EQ(watch_->showings, 1);
    ExpectShown("three ticks, one paint");

    // The view from the cylinder and back, ticks between.
    for (QAction* frame : {Form1->MCylinderFrame, Form1->MLabFrame}) {
        frame->trigger();
        ExpectShown("the frame switched");
        Form1->Timer->OnTimer();
        ExpectShown("a tick in the frame");
    }

    // The right button pauses; moves change nothing then, and a tick does not come.
    Form1->Timer->SetEnabled(true);
    QTest::mouseClick(Form1->windowHandle(), Qt::RightButton, {}, InImage(300, 300));
    ASSERT_FALSE(Form1->Timer->Enabled());
    Move(310, 320);
    ExpectShown("paused");

    // The settings dialog over the window; ticks go on behind it.
    bool opened = false;
    QTimer::singleShot(0, [&] {
        opened = Form2->isVisible();
        Form1->Timer->OnTimer();
        Settle();
        Form1->Timer->OnTimer();
        Form2->SaveSetting->click();
    });
    Form1->MProperties->trigger();
    EXPECT_TRUE(opened);
    ExpectShown("after the dialog");
    Form1->Timer->OnTimer();
    ExpectShown("a tick after the dialog");
}

// Every kind of handler shows its picture as it returns, before the event
// loop runs again: the pointer's moves, clicks and presses, the timer's tick,
// a menu command, the settings accepted, a key.
TEST_F(ScreenEqualsPicture, EveryKindOfHandlerShowsAsItReturns)
{
    struct Row {
        const char* name;
        std::function<void()> act;
        bool draws;  // the picture changes: the row shows something new
    };
    const auto rightClick = [this](int x, int y) {
        QTest::mouseClick(Form1->windowHandle(), Qt::RightButton, {}, InImage(x, y));
    };
    const std::vector<Row> rows{
        {"a placing move", [&] { Move(400, 300); }, true},
        {"a click fixing the cylinder", [&] { Click(400, 300); }, false},
        {"a velocity move", [&] { Move(460, 290); }, true},
        // A press of the right button on the margin captures nothing: the
        // move over the area goes through the window's own filter.
        {"a velocity move, the right button pressed on the margin",
         [&] {
             const QPoint margin = Form1->Client->mapTo(Form1, QPoint(2, 300));
             QTest::mousePress(Form1->windowHandle(), Qt::RightButton, {}, margin);
             QTest::mouseMove(Form1->windowHandle(), InImage(470, 300));
             QTest::mouseRelease(Form1->windowHandle(), Qt::RightButton, {}, margin);
         },
         true},
        {"a velocity move back", [&] { Move(460, 290); }, true},
        {"a click fixing the velocity", [&] { Click(460, 290); }, false},
        {"a move drawing the family", [&] { Move(461, 290); }, true},
        {"a right press stepping back to the velocity", [&] { rightClick(461, 290); }, true},
        {"a velocity move after it", [&] { Move(480, 320); }, true},
        {"a click and a move drawing the family again",
         [&] {
             Click(480, 320);
             Move(481, 320);
         },
         true},
        {"a click and a move starting the animation",
         [&] {
             Click(481, 320);
             Move(482, 320);
             Form1->Timer->SetEnabled(false);
         },
         false},
        {"the timer's tick", [&] { Form1->Timer->OnTimer(); }, true},
        {"another tick", [&] { Form1->Timer->OnTimer(); }, true},
        {"a menu command", [&] { Form1->MParticles->trigger(); }, true},
        {"the settings accepted, a tick behind the dialog",
         [&] {
             QTimer::singleShot(0, [&] {
                 Form1->Timer->OnTimer();
                 Form2->SaveSetting->click();
             });
             Form1->MProperties->trigger();
         },
         true},
        // The key's shortcut as the key fires it.
        {"Esc, a new experiment",
         [&] {
             for (QShortcut* shortcut : Form1->Keys().Shortcuts())
                 if (shortcut->keys().contains(QKeySequence(Qt::Key_Escape)))
                     emit shortcut->activated();
             EXPECT_EQ(program_->Scene().Step, scene::Phase::Placing);
         },
         true},
    };
    for (const Row& row : rows) {
        const QImage before = PixelsOf(Form1->Area().Picture()).copy();
        row.act();
        EXPECT_EQ(WrongPixels(row.name), 0) << row.name << ", no event processed after it";
        if (row.draws) {
            EXPECT_NE(PixelsOf(Form1->Area().Picture()), before) << row.name << " drew nothing";
        }
    }
}

// A move that fails part way (the divisor 0 divides after the vector is
// drawn) has what it drew on the screen by the time its error shows, so the
// box stands over it.
TEST_F(ScreenEqualsPicture, HandlerThatFailsShowsWhatItDrewBeforeTheError)
{
    Move(200, 300);
    Click(200, 300);
    ExpectShown("placed");
    Form2->Edit_Divisor->setText("0");
    std::vector<std::u16string> reports;
    int wrongWhenReported = -1;
    SetErrorSink([&](const std::u16string& text) {
        reports.push_back(text);
        wrongWhenReported = WrongPixels("as the error shows");
    });
    Move(400, 400);
    EXPECT_EQ(reports, std::vector<std::u16string>{u"Floating point division by zero."});
    EXPECT_EQ(Form1->Area().Canvas().Pixel(300, 350), scene::defaults::kVectorColour)
        << "the vector is drawn before the division";
    EXPECT_EQ(wrongWhenReported, 0);
    Form2->Edit_Divisor->setText("20");
}

// A paint that finds the picture changed without asking asks to show the rest
// later; a tick before that comes shows what it changed as it returns, and
// the rest shows when the repaint comes.
TEST_F(ScreenEqualsPicture, ATickWhileARepaintIsWaitingShowsAll)
{
    Move(400, 300);
    StartAnimation();
    // A line the ticks keep: on the picture and on the background they start from.
    for (platform::TCanvas* canvas : {&Form1->Area().Canvas(), &program_->Scene().Background.Canvas()}) {
        canvas->Pen.Color = platform::clBlack;
        canvas->MoveTo(10, 10);
        canvas->LineTo(700, 500);
    }
    Form1->Image->repaint(QRect(0, 0, 20, 20));
    const QImage before = PixelsOf(Form1->Area().Picture()).copy();
    Form1->Timer->OnTimer();
    EXPECT_EQ(WrongPixels("what a tick changed with a repaint waiting, no event processed after it", &before), 0);
    ExpectShown("the repaint come");
}

// A tick or a move repaints the tiles it changed, not the whole area; at a
// whole scale factor it puts them on the screen without a paint event.
TEST_F(ScreenEqualsPicture, RepaintsOnlyWhatChanged)
{
    Move(400, 300);
    Settle();
    watch_->Reset();
    Move(401, 300);
    Settle();
    EXPECT_EQ(watch_->showings, 1);
    const qreal ratio = Form1->devicePixelRatioF();
    EXPECT_EQ(watch_->paints, ratio == std::floor(ratio) ? 0 : 1) << "at a ratio of " << ratio;
    const QRect changed = watch_->shown.boundingRect();
    EXPECT_TRUE(changed.contains(QRect(401 - 30, 300 - 30, 61, 61))) << "the cylinder's own pixels";
    EXPECT_LT(changed.width() * changed.height(), Form1->Image->width() * Form1->Image->height() / 4);

    watch_->Reset();
    Move(401, 300);
    Settle();
    EXPECT_EQ(watch_->showings, 0) << "a move that changes no pixel shows nothing";
}

// A picture changed behind the window's back shows as soon as anything
// repaints the area, and all of it, not only the part repainted.
TEST_F(ScreenEqualsPicture, PictureChangedWithoutAskingShowsAtTheNextPaint)
{
    Move(400, 300);
    ExpectShown("placed");
    platform::TCanvas& canvas = Form1->Area().Canvas();
    canvas.Pen.Color = platform::clBlack;
    canvas.MoveTo(10, 10);
    canvas.LineTo(700, 500);
    Form1->Image->update(QRect(0, 0, 20, 20));
    ExpectShown("after a paint of one corner");
}

// A change made to the picture's pixels other than through its canvas is
// not in the canvas's record of what it drew; it shows all the same, at the
// next showing, and so do the ticks after it.
TEST_F(ScreenEqualsPicture, ChangeTheCanvasDidNotMakeShows)
{
    Move(400, 300);
    ExpectShown("placed");
    {
        QImage pixels = WritableImageOf(Form1->Area().Picture());
        QPainter painter(&pixels);
        painter.fillRect(700, 40, 50, 30, Qt::black);
    }
    Form1->Image->ShowChanges();
    ExpectShown("a block painted past the canvas");
    WritableImageOf(Form1->Area().Picture()).setPixel(5, 560, 0xFF00FF00u);
    Form1->Image->ShowChanges();
    ExpectShown("a pixel written past the canvas");

    StartAnimation();
    for (int tick = 0; tick < 3; ++tick) {
        Form1->Handle([&] {
            Form1->TimerTimer();
            if (tick == 1)
                WritableImageOf(Form1->Area().Picture()).setPixel(600, 20, 0xFF0000FFu);
        });
        ExpectShown("ticks with a pixel written past the canvas");
    }
}

}  // namespace
