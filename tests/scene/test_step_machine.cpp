/*
 * Drives the pointer dialogue through moves, clicks, right presses and ticks, and checks the step,
 * the stored motion, the two text lines, the cursor, the timer and the pixels after them. A click
 * stores the picture as a snapshot and goes one step on; a move does the work of the current step,
 * often drawing over that snapshot; the right button steps back, or pauses and resumes a run.
 * Steps count from 0 for Placing to 7 for Stopping and can go beyond. Tests either play real
 * events in order or set the step directly, and table tests build a new scene for each case so
 * that nothing carries over.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <sstream>
#include <string>

#include "platform/Conversions.h"
#include "platform/Exceptions.h"
#include "platform/Utf.h"
#include "render/DrawingMath.h"
#include "tests/support/CorePixels.h"
#include "tests/support/SceneFixture.h"

using platform::clMaroon;
using platform::clWhite;
using platform::EConvertError;
using platform::FloatToStr;
using platform::SetDecimalSeparator;
using platform::TCanvas;
using scene::CheckBox;
using scene::Cursor;
using scene::EditField;
using scene::MouseButton;
using scene::Phase;
using scene::Sender;

namespace {

// Tests with a single scene use this fixture's members directly; tests that go through a table
// build separate SceneFixture objects instead.
class StepMachineTest : public ::testing::Test, public SceneFixture {
protected:
    // The separator is not part of the scene and may have been left as a comma by another test,
    // which would change the expected texts.
    void SetUp() override { SetDecimalSeparator(u'.'); }

    // Place at (cx, cy), fix it, drag the velocity to (vx, vy) and fix it.
    void PlaceAndPick(int cx, int cy, int vx, int vy)
    {
        // Leaves the scene at Acceleration, with the velocity vector already in the snapshot that
        // the second click took. With the divisor at 20, a pick 100 pixels to the right of the
        // centre is a speed of 5.
        Move(cx, cy);
        Click();
        Move(vx, vy);
        Click();
    }
};

TEST_F(StepMachineTest, PlacingDrawsCylinderAxesAndShowsCoordinates)
{
    Move(400, 300);
    EXPECT_EQ(state.Step, Phase::Placing);
    EXPECT_EQ(state.CylinderX, 400);
    EXPECT_EQ(state.CylinderY, 300);
    EXPECT_EQ(state.Radius, 30);
    EXPECT_EQ(window.line1, u"400 : 300");
    EXPECT_EQ(window.cursor, Cursor::SizeAll);
    TCanvas& c = Picture().Canvas();
    EXPECT_EQ(c.Pixel(400, 300), clMaroon) << "the axes cross over the disc";
    // This point is inside the disc but off both axes, so it shows the fill; the next two points
    // are far outside the disc and show that the axes run on towards the edges.
    EXPECT_EQ(c.Pixel(410, 310), platform::clRed);
    EXPECT_EQ(c.Pixel(400, 5), clMaroon);
    EXPECT_EQ(c.Pixel(805, 300), clMaroon);
    EXPECT_EQ(c.Pixel(96, 10), clWhite);

    // The next placing move starts again from the blank background.
    Move(100, 100);
    // The point was red in the first placing and is far from the second cylinder and its axes, so
    // white means that the old drawing was not kept.
    EXPECT_EQ(Picture().Canvas().Pixel(410, 310), clWhite);
    EXPECT_EQ(window.line1, u"100 : 100");
}

TEST_F(StepMachineTest, ContainmentUsesTheRadiusHeldBeforeTheMove)
{
    // Right after start the radius is 0: the very edge places.
    Move(0, 0);
    EXPECT_EQ(state.CylinderX, 0);
    EXPECT_EQ(state.Radius, 30);

    // Within 30 of an edge nothing changes, the cursor included.
    Move(400, 300);
    // Set to a value that a placing move would replace, so an ignored move can be told from one
    // that set the cursor.
    window.cursor = Cursor::Default;
    const PixelCopy before = CorePixelsOf(Picture());
    Move(20, 300);
    EXPECT_EQ(state.CylinderX, 400);
    EXPECT_EQ(window.cursor, Cursor::Default);
    EXPECT_EQ(CorePixelsOf(Picture()), before);

    // Raised to 100: the first move still tests with 30, the next with 100.
    controls.text[EditField::Radius] = u"100";
    // The point is 50 from the edge: it passes with the held 30, and this move then stores 100.
    // The next point, at 60, fails with that 100, and x = 100 passes because a distance equal to
    // the radius is enough.
    Move(50, 300);
    EXPECT_EQ(state.CylinderX, 50);
    EXPECT_EQ(state.Radius, 100);
    Move(60, 300);
    EXPECT_EQ(state.CylinderX, 50);
    Move(100, 300);
    EXPECT_EQ(state.CylinderX, 100);

    // A click in the band fixes the cylinder where it was last drawn.
    Move(790, 300);
    Click();
    EXPECT_EQ(state.Step, Phase::Velocity);
    EXPECT_EQ(state.CylinderX, 100);
}

// A held radius with which the point fails gives way to the typed one when
// that is a number with which the point passes; a held radius that passes is
// used as it is.
TEST(HeldRadius, ThatLocksPlacingGivesWayToATypedOneThatFits)
{
    struct Row {
        const char* name;
        int held;           // typed before the first placing, which stores it
        const char* typed;  // typed afterwards
        PixelPoint to;
        bool placed;
        int radiusAfter;
    };
    const Row rows[] = {
        {"999 then 30 places again", 999, "30", {100, 100}, true, 30},
        {"999 then 999 stays locked", 999, "999", {405, 285}, false, 999},
        {"999 then a text that is no number", 999, "x", {100, 100}, false, 999},
        {"999 then 30 where 30 does not fit either", 999, "30", {20, 100}, false, 999},
        {"30 then 100, 50 from the edge, tests with 30", 30, "100", {50, 300}, true, 100},
        {"30 then 10 in the band of 30", 30, "10", {20, 300}, true, 10},
        {"30 then x in the band of 30", 30, "x", {20, 300}, false, 30},
    };
    // The first move is tested with the starting radius 0, so even 999 can be stored. The second
    // move is then tried with the held radius and, if that fails, with the typed one: held 30
    // fails at x = 20, typed 10 passes.
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        SceneFixture f;
        f.controls.text[EditField::Radius] = platform::FromUtf8(std::to_string(row.held));
        f.Move(400, 300);
        ASSERT_EQ(f.state.Radius, row.held);
        f.controls.text[EditField::Radius] = platform::FromUtf8(row.typed);
        const PixelCopy before = CorePixelsOf(f.Picture());
        const int cursorSets = f.window.cursorSets;
        // A text that is no number must not throw here: while the held radius refuses the point,
        // such a text merely means there is no second radius to try.
        ASSERT_NO_THROW(f.Move(row.to.x(), row.to.y()));
        EXPECT_EQ(f.state.Radius, row.radiusAfter);
        if (row.placed) {
            EXPECT_EQ(PixelPoint(f.state.CylinderX, f.state.CylinderY), row.to);
            EXPECT_EQ(f.window.line1, platform::FromUtf8(std::to_string(row.to.x()) + " : " + std::to_string(row.to.y())));
            // The set is counted as well as the value, because the cursor is already the sizing
            // arrow from the first placing and a second set would not show in it.
            EXPECT_EQ(f.window.cursorSets, cursorSets + 1);
        } else {
            EXPECT_EQ(PixelPoint(f.state.CylinderX, f.state.CylinderY), PixelPoint(400, 300));
            EXPECT_EQ(f.window.line1, u"400 : 300");
            EXPECT_EQ(f.window.cursorSets, cursorSets) << "not even the cursor is set";
            EXPECT_EQ(CorePixelsOf(f.Picture()), before);
        }
    }
}

TEST_F(StepMachineTest, ContainmentFollowsTheDrawingAreaSize)
{
    Move(400, 300);
    // Containment reads the present width: 290 is 10 from the new right edge and is refused, while
    // 270 is exactly 30 from it and places.
    window.image.SetWidth(300);
    Move(290, 100);
    EXPECT_EQ(state.CylinderX, 400);
    Move(270, 100);
    EXPECT_EQ(state.CylinderX, 270);
}

TEST_F(StepMachineTest, VelocityHeadingsAndLines)
{
    struct Row {
        const char* name;
        int dx, dy;
        double heading;
        const char* line;
    };
    // Degrees as the program converts them, worked out apart from it: the arc
    // cosine of (CylinderX - X) / L in radians, times 180 and 0.3184713375796178.
    // A half turn reads 180.0913, a quarter 90.0456; the slanted drag has
    // (CylinderX - X) / L = -100 / sqrt(12500), whose arc cosine is 2.6779450445889871.
    const double half = 180.09129861342763;
    const double quarter = 90.045649306713813;
    const Row rows[] = {
        {"right", 100, 0, half, "Скорость цилиндра равна:   5;  Vx = 5;  Vy = 0"},
        {"left", -100, 0, 0.0, "Скорость цилиндра равна:   5;  Vx = -5;  Vy = 0"},
        {"up", 0, -100, quarter, "Скорость цилиндра равна:   5;  Vx = 0;  Vy = 5"},
        {"down", 0, 100, -quarter, "Скорость цилиндра равна:   5;  Vx = 0;  Vy = -5"},
        {"slanted", 100, -50, 153.51277325669352, "Скорость цилиндра равна:   5.59016994374947;  Vx = 5;  Vy = 2.5"},
    };
    // Screen y grows downwards: the stored SpeedY keeps that sign, while the text shows the
    // opposite one. The upward drag of -100 is stored as -5 and shown as Vy = 5. The arc cosine
    // cannot tell up from down, so the heading's sign has to come from dy.
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        SceneFixture f;
        f.Move(400, 300);
        f.Click();
        f.Move(400 + row.dx, 300 + row.dy);
        EXPECT_EQ(f.state.Step, Phase::Velocity);
        EXPECT_EQ(f.window.line1, platform::FromUtf8(row.line));
        EXPECT_EQ(f.state.Heading, row.heading);
        // Compared with a small tolerance because the length involves a root, sqrt(12500) / 20 =
        // 5.59 for the slanted drag; the components are plain divisions and must match exactly.
        EXPECT_DOUBLE_EQ(f.state.Speed, std::hypot(row.dx, row.dy) / 20);
        EXPECT_EQ(f.state.SpeedX, row.dx / 20.0);
        EXPECT_EQ(f.state.SpeedY, row.dy / 20.0);
        EXPECT_EQ(f.window.cursor, Cursor::Default);
    }
    // The text keeps 15 significant digits, so it is shorter than the stored heading.
    EXPECT_EQ(FloatToStr(half), u"180.091298613428");
    EXPECT_EQ(FloatToStr(quarter), u"90.0456493067138");
}

TEST_F(StepMachineTest, VelocityVectorIsRedrawnOverTheSnapshot)
{
    Move(400, 300);
    Click();
    Move(500, 300);
    TCanvas& c = Picture().Canvas();
    EXPECT_EQ(c.Pixel(450, 300), scene::defaults::kVectorColour) << "the shaft, width 2";
    EXPECT_EQ(c.Pen.Width, 2);
    // The barbs point back to the left from the tip.
    EXPECT_EQ(c.Pixel(491, 297), scene::defaults::kVectorColour);
    // This move starts from the snapshot of the first click, which holds the cylinder and its axes
    // but no velocity vector. Drawing over the last picture instead would leave a trail of shafts.
    Move(400, 400);
    EXPECT_EQ(Picture().Canvas().Pixel(450, 300), clMaroon) << "the old shaft is gone; the axis is back";
    EXPECT_EQ(Picture().Canvas().Pixel(400, 380), scene::defaults::kVectorColour);
}

// The acceleration is picked like the velocity, a drag of 100 over the divisor 20 giving 5, but it
// writes to the second line and must leave the heading and the first line from the velocity alone.
TEST_F(StepMachineTest, AccelerationIsPickedWhenSwitchedOn)
{
    controls.checked[CheckBox::SpeedUp] = true;
    PlaceAndPick(400, 300, 500, 300);
    const double heading = state.Heading;
    Move(400, 200);
    EXPECT_EQ(state.Step, Phase::Acceleration);
    EXPECT_EQ(window.line2, u"Ускорение цилиндра равно: 5;  Ax = 0;  Ay = 5");
    EXPECT_EQ(state.Accel, 5);
    EXPECT_EQ(state.AccelY, -5);
    EXPECT_EQ(state.Heading, heading) << "the acceleration never sets the heading";
    EXPECT_EQ(window.line1, u"Скорость цилиндра равна:   5;  Vx = 5;  Vy = 0");
    Click();
    Move(10, 10);
    EXPECT_EQ(state.Step, Phase::FamilyDrawn);
}

TEST_F(StepMachineTest, WithoutAccelerationTheFirstMoveDrawsTheFamily)
{
    // Nonzero values show that the move itself clears the acceleration; starting from 0, the
    // checks below would prove nothing.
    state.Accel = state.AccelX = state.AccelY = 7;
    PlaceAndPick(400, 300, 500, 300);
    const PixelCopy fixed = CorePixelsOf(Picture());
    // With acceleration off, this one move passes Acceleration and Family and draws, ending at
    // FamilyDrawn without a further click.
    Move(600, 100);
    EXPECT_EQ(state.Step, Phase::FamilyDrawn);
    EXPECT_EQ(state.Accel, 0.0);
    EXPECT_EQ(state.AccelX, 0.0);
    EXPECT_EQ(state.AccelY, 0.0);
    EXPECT_TRUE(window.line2.empty());
    EXPECT_NE(CorePixelsOf(Picture()), fixed) << "the family is drawn over the picture";
    EXPECT_EQ(Picture().Canvas().Pixel(450, 300), scene::defaults::kVectorColour)
        << "drawn over the fixed vector, not on a blank picture";
}

// Clearing the acceleration belongs to the move and not to the click. A click that leaves the step
// before any move therefore carries the earlier values on into Family.
TEST_F(StepMachineTest, ClickAtTwoWithAccelerationOffKeepsEarlierAcceleration)
{
    state.Accel = 3;
    state.AccelX = 1;
    state.AccelY = 2;
    PlaceAndPick(400, 300, 500, 300);
    Click();
    EXPECT_EQ(state.Step, Phase::Family);
    EXPECT_EQ(state.Accel, 3);
    EXPECT_EQ(state.AccelY, 2);
}

TEST_F(StepMachineTest, ViscousFluidDrawsNoFamilyAndStaysAtThree)
{
    window.ideal = false;
    PlaceAndPick(400, 300, 500, 300);
    const PixelCopy fixed = CorePixelsOf(Picture());
    // The step goes from Acceleration to Family but not to FamilyDrawn, because nothing was drawn.
    // Two clicks then bring it to Ready by counting alone, and the next move starts the run.
    Move(600, 100);
    EXPECT_EQ(state.Step, Phase::Family);
    EXPECT_EQ(CorePixelsOf(Picture()), fixed);
    Click();
    Click();
    Move(1, 1);
    EXPECT_EQ(state.Step, Phase::Running);
    EXPECT_TRUE(window.timer) << "the timer starts even though the tick draws nothing";
}

// Every row of the transition table: the step after the event, where the
// picture comes from, the second line and the timer.
enum class Event { Move, Click, Right };
// Drawn asks only for a picture different from the one before the event; what was drawn is the
// business of the other tests.
enum class Source { Unchanged, Snapshot, Drawn };

// One row gives the state before the event, the event, and what must hold after it. The
// line2Cleared flag is about a line that the test has filled in beforehand.
struct Transition {
    Phase from;
    Event event;
    bool speedUp;
    Phase to;
    Source picture;
    bool line2Cleared;
    bool timerAfter;
};

class TransitionTable : public ::testing::TestWithParam<Transition> {};

// The step is set directly, so a row does not depend on the events that would normally lead to it,
// and steps beyond the named ones can be tested in the same way.
TEST_P(TransitionTable, StepPictureLineAndTimer)
{
    const Transition& t = GetParam();
    SceneFixture f;
    SetDecimalSeparator(u'.');
    f.controls.checked[CheckBox::SpeedUp] = t.speedUp;
    // A placed cylinder, a snapshot that differs from the picture, a second line.
    f.Move(400, 300);
    f.Click();
    // This black line is drawn after the click took its snapshot. Without it the picture and the
    // snapshot would be equal, and Unchanged could not be told from Snapshot.
    f.Picture().Canvas().Pen.Color = platform::clBlack;
    f.Picture().Canvas().MoveTo(10, 10);
    f.Picture().Canvas().LineTo(20, 10);
    f.state.Step = t.from;
    // No velocity was dragged on the way here, so the speed is filled in by hand for the rows that
    // draw a family.
    f.state.Speed = f.state.SpeedX = 5;
    f.window.line2 = u"line";
    // A run normally has its timer on at these two steps; the rows then show which events stop it
    // and which leave it alone.
    f.window.timer = t.from == Phase::Stopping || t.from == Phase::Running;
    const PixelCopy before = CorePixelsOf(f.Picture());
    const PixelCopy snapshot = CorePixelsOf(f.state.Snapshot);

    switch (t.event) {
    case Event::Move: f.Move(600, 200); break;
    case Event::Click: f.Click(); break;
    case Event::Right: f.RightPress(); break;
    }
    EXPECT_EQ(f.state.Step, t.to);
    switch (t.picture) {
    case Source::Unchanged: EXPECT_EQ(CorePixelsOf(f.Picture()), before); break;
    case Source::Snapshot: EXPECT_EQ(CorePixelsOf(f.Picture()), snapshot); break;
    case Source::Drawn: EXPECT_NE(CorePixelsOf(f.Picture()), before); break;
    }
    if (t.event == Event::Click) {
        // Compared with the picture before the event, so the snapshot must include the black line
        // and must have been taken before anything else changed.
        EXPECT_EQ(CorePixelsOf(f.state.Snapshot), before) << "every click takes a snapshot";
    }
    EXPECT_EQ(f.window.line2.empty(), t.line2Cleared);
    EXPECT_EQ(f.window.timer, t.timerAfter);
    if (t.from == Phase::Stopping && t.event == Event::Move) {
        EXPECT_EQ(f.state.Time, 0.0);
    }
}

// At Ready a click reaches Running with the timer still off, since the move is what starts it. A
// click during the run keeps the timer on until the next move. The right button at FamilyDrawn
// goes back to Acceleration or to Velocity, depending on the box, and keeps the second line; at
// Acceleration it goes to Velocity with either setting and clears the line.
INSTANTIATE_TEST_SUITE_P(
    AllSteps, TransitionTable,
    ::testing::Values(
        // Moves.
        Transition{Phase::Velocity, Event::Move, false, Phase::Velocity, Source::Drawn, false, false},
        Transition{Phase::Acceleration, Event::Move, true, Phase::Acceleration, Source::Drawn, false, false},
        Transition{Phase::Acceleration, Event::Move, false, Phase::FamilyDrawn, Source::Drawn, false, false},
        Transition{Phase::Family, Event::Move, false, Phase::FamilyDrawn, Source::Drawn, false, false},
        Transition{Phase::FamilyDrawn, Event::Move, false, Phase::FamilyDrawn, Source::Unchanged, false, false},
        Transition{Phase::Ready, Event::Move, false, Phase::Running, Source::Unchanged, false, true},
        Transition{Phase::Running, Event::Move, false, Phase::Running, Source::Unchanged, false, true},
        Transition{Phase::Stopping, Event::Move, false, Phase::Placing, Source::Unchanged, true, false},
        Transition{Phase{8}, Event::Move, false, Phase{8}, Source::Unchanged, false, false},
        Transition{Phase{12}, Event::Move, true, Phase{12}, Source::Unchanged, false, false},
        // Clicks: a snapshot and one step on, everywhere.
        Transition{Phase::Placing, Event::Click, false, Phase::Velocity, Source::Unchanged, false, false},
        Transition{Phase::Family, Event::Click, false, Phase::FamilyDrawn, Source::Unchanged, false, false},
        Transition{Phase::Ready, Event::Click, false, Phase::Running, Source::Unchanged, false, false},
        Transition{Phase::Running, Event::Click, false, Phase::Stopping, Source::Unchanged, false, true},
        Transition{Phase::Stopping, Event::Click, false, Phase{8}, Source::Unchanged, false, true},
        Transition{Phase{8}, Event::Click, false, Phase{9}, Source::Unchanged, false, false},
        // Right button.
        Transition{Phase::Placing, Event::Right, false, Phase::Placing, Source::Unchanged, false, false},
        Transition{Phase::Velocity, Event::Right, false, Phase::Velocity, Source::Unchanged, false, false},
        Transition{Phase::Acceleration, Event::Right, false, Phase::Velocity, Source::Snapshot, true, false},
        Transition{Phase::Acceleration, Event::Right, true, Phase::Velocity, Source::Snapshot, true, false},
        Transition{Phase::Family, Event::Right, false, Phase::Family, Source::Unchanged, false, false},
        Transition{Phase::FamilyDrawn, Event::Right, true, Phase::Acceleration, Source::Snapshot, false, false},
        Transition{Phase::FamilyDrawn, Event::Right, false, Phase::Velocity, Source::Snapshot, false, false},
        Transition{Phase::Ready, Event::Right, false, Phase::Ready, Source::Unchanged, false, false},
        Transition{Phase::Running, Event::Right, false, Phase::Running, Source::Unchanged, false, false},
        Transition{Phase::Stopping, Event::Right, false, Phase::Stopping, Source::Unchanged, false, true},
        Transition{Phase{9}, Event::Right, false, Phase{9}, Source::Unchanged, false, false}));

// The cursor: the sizing arrow while placing, the arrow once the velocity is
// dragged, and no other move over the drawing area touches it.
TEST(CursorOfAMove, SetOnlyByPlacingAndByTheVelocity)
{
    struct Row {
        const char* name;
        Phase step;
        bool speedUp;
        // An empty value is a claim of its own: the cursor must not be set at all, not even to the
        // value it already has.
        std::optional<Cursor> set;  // nothing: left alone
    };
    const Row rows[] = {
        {"placing", Phase::Placing, false, Cursor::SizeAll},
        {"velocity", Phase::Velocity, false, Cursor::Default},
        {"a move at Step 2 leaves the cursor alone", Phase::Acceleration, true, std::nullopt},
        {"passing Step 2 without acceleration", Phase::Acceleration, false, std::nullopt},
        {"family", Phase::Family, false, std::nullopt},
        {"start", Phase::Ready, false, std::nullopt},
        {"stop", Phase::Stopping, false, std::nullopt},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // Both starting cursors are tried, because a move that sets Default looks the same as one
        // that does nothing if Default was there before.
        for (const Cursor before : {Cursor::Default, Cursor::SizeAll}) {
            SceneFixture f;
            f.controls.checked[CheckBox::SpeedUp] = row.speedUp;
            f.Move(400, 300);
            f.Click();
            f.state.Step = row.step;
            f.window.cursor = before;
            // The placing move in the preparation has set the cursor once, so the count starts
            // again here.
            f.window.cursorSets = 0;
            f.Move(500, 250);
            EXPECT_EQ(f.window.cursor, row.set.value_or(before));
            EXPECT_EQ(f.window.cursorSets, row.set ? 1 : 0);
        }
    }
}

TEST_F(StepMachineTest, RightButtonAtSixPausesAndResumes)
{
    // The step is set without a start, so the timer is off and the first press switches it on; the
    // second switches it off. The other buttons, and a right press that comes from the form, must
    // not switch it back on.
    state.Step = Phase::Running;
    RightPress();
    EXPECT_TRUE(window.timer);
    RightPress();
    EXPECT_FALSE(window.timer);
    steps.ImageMouseDown(Sender::Image, MouseButton::Left);
    steps.ImageMouseDown(Sender::Image, MouseButton::Middle);
    steps.ImageMouseDown(Sender::Form, MouseButton::Right);
    EXPECT_FALSE(window.timer);
}

// Clicks past the named phases go on counting; at the largest number the
// count stays, where one more would overflow.
TEST_F(StepMachineTest, ClicksCountOnUpToTheLargestNumber)
{
    // Starting one below the limit covers both cases: the first click still counts and reaches
    // 2147483647, the second must leave it there. The move and the right press afterwards must
    // accept such a step too.
    constexpr std::int32_t kLargest = std::numeric_limits<std::int32_t>::max();
    state.Step = Phase{kLargest - 1};
    Click();
    EXPECT_EQ(state.Step, Phase{kLargest});
    Click();
    EXPECT_EQ(state.Step, Phase{kLargest});
    Move(500, 250);
    RightPress();
    EXPECT_EQ(state.Step, Phase{kLargest});
}

// The click passes over the move that would have started the timer, so the run stands still as if
// paused, and the right button's resume is the way to start it.
TEST_F(StepMachineTest, ClickAtFiveBeforeAnyMoveThenRightButtonStarts)
{
    state.Step = Phase::Ready;
    Click();
    EXPECT_EQ(state.Step, Phase::Running);
    EXPECT_FALSE(window.timer);
    RightPress();
    EXPECT_TRUE(window.timer);
}

TEST_F(StepMachineTest, StepBackKeepsTheFixedVectorVisible)
{
    PlaceAndPick(400, 300, 500, 300);  // the velocity to the right is fixed
    Move(10, 10);                       // the family; step 4
    // Brings back the snapshot of the second click, which already holds the fixed velocity vector.
    // Later velocity moves draw over that same snapshot, so the old vector stays beside the new
    // one.
    RightPress();                       // back to 1 with acceleration off
    EXPECT_EQ(state.Step, Phase::Velocity);
    Move(400, 200);
    EXPECT_EQ(Picture().Canvas().Pixel(450, 300), scene::defaults::kVectorColour) << "the fixed vector stays";
    EXPECT_EQ(Picture().Canvas().Pixel(400, 250), scene::defaults::kVectorColour) << "the new one is drawn";
}

TEST_F(StepMachineTest, MoveOverTheWindowResetsTheCursorAtAnyStep)
{
    Move(400, 300);
    // The last value is a step beyond the named ones. The reset depends on the sender alone: the
    // step and the point (3, 3) play no part in it.
    for (Phase step : {Phase::Placing, Phase::Velocity, Phase::FamilyDrawn, Phase::Running, Phase{9}}) {
        state.Step = step;
        window.cursor = Cursor::SizeAll;
        steps.ImageMouseMove(Sender::Form, 3, 3);
        EXPECT_EQ(window.cursor, Cursor::Default);
        EXPECT_EQ(state.Step, step);
    }
}

TEST_F(StepMachineTest, PointerOnTheCentreEndsTheMoveQuietly)
{
    PlaceAndPick(400, 300, 500, 300);
    // Goes back by hand, so the snapshot here holds the cylinder with the first velocity vector
    // and the next moves draw over it.
    state.Step = Phase::Velocity;
    const std::u16string line = window.line1;
    const double heading = state.Heading;
    window.cursor = Cursor::SizeAll;
    Move(499, 299);  // a vector drawn first
    // The drag has length 0, and a direction would need a division by that length. The move
    // therefore ends after restoring the picture and the cursor, and the speed of the move before,
    // 99 / 20 = 4.95, stays.
    Move(400, 300);
    EXPECT_EQ(CorePixelsOf(Picture()), CorePixelsOf(state.Snapshot)) << "restored, and a zero-length line paints nothing";
    EXPECT_EQ(window.cursor, Cursor::Default);
    EXPECT_EQ(state.Step, Phase::Velocity);
    // The values of the move before stay.
    EXPECT_NE(window.line1, line);
    EXPECT_EQ(state.SpeedX, 99 / 20.0);
    EXPECT_NE(state.Heading, heading);

    // The same holds at the acceleration step: a pointer on the centre picks nothing, so the
    // second line stays empty and the acceleration stays 0.
    controls.checked[CheckBox::SpeedUp] = true;
    Click();
    Move(400, 300);
    EXPECT_EQ(state.Step, Phase::Acceleration);
    EXPECT_TRUE(window.line2.empty());
    EXPECT_EQ(state.Accel, 0);
}

// The place where a setting is read decides how much has already happened when it fails, so the
// test goes through the reads in order: the divisor first, the radius after the cursor, the lines
// and the density before the family is drawn.
TEST_F(StepMachineTest, SettingsThatAreNoNumbersFailWhereTheyAreRead)
{
    // The divisor fails at the start of every move: nothing at all happens.
    controls.text[EditField::Divisor] = u"x";
    try {
        Move(400, 300);
        FAIL();
    } catch (const EConvertError& e) {
        EXPECT_EQ(e.Message(), u"'x' is not a valid integer value");
    }
    EXPECT_EQ(window.cursorSets, 0);
    EXPECT_EQ(state.CylinderX, 0);
    // The divisor is read even when the move is over the form, before the cursor would be reset.
    EXPECT_THROW(steps.ImageMouseMove(Sender::Form, 1, 1), EConvertError);
    EXPECT_EQ(window.cursorSets, 0);
    controls.text[EditField::Divisor] = u"20";

    // The radius fails inside a placing move after the cursor is set.
    controls.text[EditField::Radius] = u"3a";
    // The held radius is still 0 and lets the point pass, so the typed text has to be converted
    // and the failure comes out of the move. The cursor is set by then, but the position and the
    // radius are not yet stored.
    EXPECT_THROW(Move(400, 300), EConvertError);
    EXPECT_EQ(window.cursor, Cursor::SizeAll);
    EXPECT_EQ(state.CylinderX, 0);
    EXPECT_EQ(state.Radius, 0);
    EXPECT_TRUE(window.line1.empty());
    controls.text[EditField::Radius] = u"30";

    // The number of lines and the density fail at step 3 before anything is drawn.
    PlaceAndPick(400, 300, 500, 300);
    const PixelCopy fixed = CorePixelsOf(Picture());
    for (auto [field, text, message] :
         {std::tuple{EditField::NumLines, "8x", "'8x' is not a valid floating point value"},
          std::tuple{EditField::Gustota, "", "'' is not a valid integer value"}}) {
        // The good text is put back at the end of the round, so that one bad field at a time
        // causes the failure.
        const std::u16string good = controls.text[field];
        controls.text[field] = platform::FromUtf8(text);
        try {
            Move(600, 100);
            FAIL();
        } catch (const EConvertError& e) {
            EXPECT_EQ(e.Message(), platform::FromUtf8(message));
        }
        // The step has already moved from Acceleration to Family when the failure comes, and it
        // stays there. The same move can be tried again once the text is mended, as the last lines
        // of the test do.
        EXPECT_EQ(state.Step, Phase::Family);
        EXPECT_EQ(CorePixelsOf(Picture()), fixed);
        controls.text[field] = good;
    }
    Move(600, 100);
    EXPECT_EQ(state.Step, Phase::FamilyDrawn);
}

// Zero is a valid integer, so the conversion passes and the move fails later, at the division. By
// then the shaft is in the picture, while the speeds and the first line still have their old
// values.
TEST_F(StepMachineTest, DivisorZeroFailsAfterTheLineBeforeAnyField)
{
    Move(400, 300);
    Click();
    controls.text[EditField::Divisor] = u"0";
    try {
        Move(500, 300);
        FAIL();
    } catch (const platform::EZeroDivide& e) {
        EXPECT_EQ(e.Message(), u"Floating point division by zero");
    }
    EXPECT_EQ(Picture().Canvas().Pixel(450, 300), scene::defaults::kVectorColour);
    EXPECT_EQ(state.Speed, 0);
    EXPECT_EQ(state.SpeedX, 0);
    EXPECT_EQ(window.line1, u"400 : 300");
}

TEST_F(StepMachineTest, ResetAtSevenLeavesThePictureAndTheVectors)
{
    PlaceAndPick(400, 300, 500, 300);
    // Draws the family; the next click and move start the run, and the click after that asks for
    // the stop, which the following move carries out.
    Move(10, 10);
    Click();
    Move(10, 10);
    EXPECT_TRUE(window.timer);
    state.Time = 42;
    window.line2 = u"a";
    Click();
    // Taken after the stopping click, so the comparison covers the move alone: the last frame
    // stays until a new placing draws over it.
    const PixelCopy frame = CorePixelsOf(Picture());
    Move(10, 10);
    EXPECT_EQ(state.Step, Phase::Placing);
    EXPECT_EQ(state.Time, 0);
    EXPECT_FALSE(window.timer);
    EXPECT_TRUE(window.line2.empty());
    EXPECT_EQ(state.Speed, 5) << "the vector fields are never reset";
    EXPECT_EQ(CorePixelsOf(Picture()), frame);
}

// Esc from wherever the pointer dialogue stands, reached by real events: the
// timer off, Time 0, the second line empty, and the picture and first line of
// a fresh placing under the pointer, or the blank picture with the pointer
// elsewhere. The next move places again.
TEST(NewExperiment, FromEveryPhaseAsAFreshPlacing)
{
    struct Row {
        const char* name;
        bool speedUp;
        // Tokens are separated by spaces, and an M takes the two numbers after it; "M 400 300 C"
        // places the cylinder and fixes it.
        const char* events;  // M x y: a move; C: a click; R: the right button; T: a tick
        Phase reached;
    };
    const Row rows[] = {
        {"placing", false, "M 400 300", Phase::Placing},
        {"velocity", false, "M 400 300 C M 450 280", Phase::Velocity},
        {"acceleration", true, "M 400 300 C M 450 280 C M 420 320", Phase::Acceleration},
        {"viscous family", false, "M 400 300 C M 450 280 C M 455 285", Phase::Family},
        {"family drawn", false, "M 400 300 C M 450 280 C M 455 285", Phase::FamilyDrawn},
        {"ready", false, "M 400 300 C M 450 280 C M 455 285 C", Phase::Ready},
        {"running", true, "M 400 300 C M 450 280 C M 420 320 C M 455 285 C M 460 290 T T T", Phase::Running},
        {"paused", false, "M 400 300 C M 450 280 C M 455 285 C M 460 290 T T R", Phase::Running},
        {"stopping", false, "M 400 300 C M 450 280 C M 455 285 C M 460 290 T C T", Phase::Stopping},
        {"three clicks in a run", false, "M 400 300 C M 450 280 C M 455 285 C M 460 290 T C C C T", Phase{9}},
    };
    for (const Row& row : rows) {
        for (const bool over : {true, false}) {
            SCOPED_TRACE(std::string(row.name) + (over ? ", pointer over the area" : ", pointer elsewhere"));
            SceneFixture f;
            f.controls.checked[CheckBox::SpeedUp] = row.speedUp;
            // The fluid is chosen by the row's name, so renaming that row would switch it to the
            // ideal fluid, and it would end at FamilyDrawn instead of Family.
            f.window.ideal = std::string(row.name) != "viscous family";
            std::istringstream events(row.events);
            for (std::string e; events >> e;) {
                if (e == "M") {
                    int x = 0, y = 0;
                    events >> x >> y;
                    f.Move(x, y);
                }
                if (e == "C")
                    f.Click();
                if (e == "R")
                    f.RightPress();
                if (e == "T")
                    f.tick.TimerTimer();
            }
            // Makes sure that the events really led to the step the row stands for; otherwise the
            // checks below could pass without testing it. Three clicks in a run lead from 6 to 9.
            ASSERT_EQ(f.state.Step, row.reached);
            // Filled in by hand because many rows never write a second line, and clearing an empty
            // one would show nothing.
            f.window.line2 = u"line";

            f.steps.NewExperiment(over ? std::optional<scene::PointerPoint>({200, 150}) : std::nullopt);
            EXPECT_EQ(f.state.Step, Phase::Placing);
            EXPECT_FALSE(f.window.timer);
            EXPECT_EQ(f.state.Time, 0.0);
            EXPECT_TRUE(f.window.line2.empty());
            // The expected picture comes from a scene without history: one placing at (200, 150),
            // or no event at all for the blank picture. Anything left over from the old experiment
            // would make the two differ.
            SceneFixture fresh;
            if (over)
                fresh.Move(200, 150);
            EXPECT_EQ(CorePixelsOf(f.Picture()), CorePixelsOf(fresh.Picture()));
            if (over) {
                EXPECT_EQ(f.window.line1, u"200 : 150");
                EXPECT_EQ(f.window.cursor, Cursor::SizeAll);
            }

            // Shows that the scene is usable again and not merely clean in appearance: a move
            // without a click before it must place the cylinder.
            f.Move(600, 400);
            EXPECT_EQ(f.state.CylinderX, 600);
            EXPECT_EQ(f.state.CylinderY, 400);
            EXPECT_EQ(f.window.line1, u"600 : 400");
        }
    }
}

}  // namespace
