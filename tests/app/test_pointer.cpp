#include "tests/app/WindowsFixture.h"
#include "tests/support/BitmapPixels.h"

using platform::clRed;
using platform::clWhite;
using platform::FromPixel;
using scene::Cursor;
using scene::Phase;
using scene::SceneState;

// The pointer on the main window: clicks, presses, moves and what captures them.

namespace {

// ---- The pointer ----

struct PointerCase {
    const char* name;
    Phase stepBefore;
    bool timerBefore;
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
        Scene().Step = row.stepBefore;
        Scene().Snapshot.Assign(Form1->Area().Picture());
        Form1->SetTimerEnabled(row.timerBefore);
        const Phase steps = Scene().Step;
        row.act(Window(), InImage(100, 100), InClient(2, 600));
        EXPECT_EQ(Scene().Step, row.stepAfter) << "from " << scene::StepNumber(steps);
        EXPECT_EQ(Form1->Timer->Enabled(), row.timerAfter);
        Form1->Timer->SetEnabled(false);
        // A left button left down by the row is let go outside, clicking nothing.
        if (QGuiApplication::mouseButtons() & Qt::LeftButton)
            mouseRelease(Window(), Qt::LeftButton, {}, InClient(2, 600));
    }
}

TEST_F(Windows, MovesWithoutAButtonAreReported)
{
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
    EXPECT_DOUBLE_EQ(s.SpeedX, (-2.0 - 100) / 20);
    EXPECT_DOUBLE_EQ(s.SpeedY, 0);
    QTest::mouseRelease(Window(), Qt::LeftButton, {}, InClient(2, 154));

    // Right held: the move over the client area is the window's.
    s.SpeedX = 0;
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
        {"right on the margin", Qt::RightButton, {2, 154}},    {"middle on the margin", Qt::MiddleButton, {2, 154}},
        {"right below the area", Qt::RightButton, {400, 627}}, {"right on the panel", Qt::RightButton, {400, 25}},
        {"middle on the panel", Qt::MiddleButton, {700, 40}},
    };
    SceneState& s = Scene();
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        s.CylinderX = s.CylinderY = 100;
        s.Step = Phase::Velocity;
        s.SpeedX = s.SpeedY = 0;
        s.Snapshot.Assign(Form1->Area().Picture());
        QTest::mouseMove(Window(), InClient(row.pressAt.x(), row.pressAt.y()));
        QTest::mousePress(Window(), row.button, {}, InClient(row.pressAt.x(), row.pressAt.y()));
        Form1->SetCursor(Cursor::SizeAll);
        QTest::mouseMove(Window(), InImage(150, 60));
        EXPECT_EQ(s.SpeedX, 2.5) << "the move did not reach the drawing area";
        EXPECT_EQ(s.SpeedY, -2);
        EXPECT_EQ(Form1->CurrentCursor(), Cursor::Default);
        EXPECT_EQ(Form1->I_L1->text(), "Скорость цилиндра равна:   3.20156211871642;  Vx = 2.5;  Vy = 2");
        // Back over the margin the move is the window's, and over the panel nobody's.
        Form1->SetCursor(Cursor::SizeAll);
        QTest::mouseMove(Window(), InClient(2, 300));
        EXPECT_EQ(Form1->CurrentCursor(), Cursor::Default);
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
    const auto onScreen = [this](int x, int y) {
        const QPoint at = Form1->Image->mapTo(Form1, QPoint(x, y));
        const QImage shot = Form1->screen()->grabWindow(Form1->winId(), at.x(), at.y(), 1, 1).toImage();
        return shot.isNull() ? platform::TColor(clWhite) : FromPixel(shot.pixel(0, 0));
    };
    QTest::mouseMove(Window(), InImage(200, 300));
    QTest::mouseClick(Window(), Qt::LeftButton, {}, InImage(200, 300));
    ASSERT_TRUE(Until([&] { return onScreen(210, 310) == clRed; })) << "the screen does not show the cylinder";
    ASSERT_EQ(onScreen(300, 350), clWhite);

    Form2->Edit_Divisor->setText("0");
    QTest::mouseMove(Window(), InImage(400, 400));
    EXPECT_EQ(Reports(), QStringList{"Floating point division by zero."});
    EXPECT_EQ(Form1->Area().Canvas().Pixel(300, 350), scene::defaults::kVectorColour)
        << "the line is drawn before the division";
    EXPECT_TRUE(Until([&] { return onScreen(300, 350) == scene::defaults::kVectorColour; }))
        << "the line never reached the screen";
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
    QTest::mouseMove(Window(), InClient(400, 627));
    EXPECT_EQ(Form1->CurrentCursor(), Cursor::Default);
}

TEST_F(Windows, InformationPanelSwallowsMoves)
{
    Form1->SetCursor(Cursor::SizeAll);
    QTest::mouseMove(Window(), InClient(400, 25));
    QTest::mouseMove(Window(), InClient(10, 10));
    EXPECT_EQ(Form1->CurrentCursor(), Cursor::SizeAll);
    // Hidden, the panel leaves its place to the client area.
    Form1->Information->setVisible(false);
    QTest::mouseMove(Window(), InClient(400, 25));
    EXPECT_EQ(Form1->CurrentCursor(), Cursor::Default);
}

TEST_F(Windows, DrawingAreaShowsTheWindowCursor)
{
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
    platform::TCanvas& c = Form1->Area().Canvas();
    c.Pen.Color = clRed;
    c.MoveTo(0, 0);
    c.LineTo(100, 0);
    c.MoveTo(0, 79);
    c.LineTo(100, 79);
    const QImage picture = PixelsOf(Form1->Area().Picture()).copy();

    const std::vector<QSize> areas{{400, 300}, {815, 575}, {810, 570}};
    for (const QSize& area : areas) {
        SCOPED_TRACE(area.width());
        render::SetImageSize(Form1->Area(), area.height(), area.width());
        ASSERT_EQ(Form1->Image->size(), area);
        const QImage shown = Form1->Client->grab(Form1->Image->geometry()).toImage();
        for (const QPoint p : {QPoint(0, 0), QPoint(99, 0), QPoint(50, 79), QPoint(50, 40), QPoint(399, 299)})
            EXPECT_EQ(FromPixel(shown.pixel(p)), FromPixel(picture.pixel(p))) << p.x() << "," << p.y();
        // Beyond the picture, the window's colour.
        if (area.width() > 810) {
            EXPECT_EQ(FromPixel(shown.pixel(812, 572)), platform::RGBColor(166, 202, 240));
        }
    }
}

}  // namespace
