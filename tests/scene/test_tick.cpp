/*
 * Drives a moving cylinder one timer tick at a time and checks the clock, heading, motion text and
 * pixels that result. The tick tests write the fixture's state, controls and window, call
 * TimerTimer directly instead of waiting for a timer, then read the same objects and the picture
 * back. Expected centres follow start + Time * (Accel * Time + Speed) on each axis, cut to whole
 * pixels. The failure tests also collect error reports, and the last test compares a cached text
 * line with a freshly written one. The decimal separator and the error sink live outside the
 * fixture, so a value set in one test carries over to the next.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "platform/Conversions.h"
#include "platform/ErrorReport.h"
#include "platform/Exceptions.h"
#include "platform/Utf.h"
#include "render/DrawingMath.h"
#include "tests/support/CorePixels.h"
#include "tests/support/ExtendedLiteral.h"
#include "tests/support/SceneFixture.h"

using platform::clBlue;
using platform::clMaroon;
using platform::clRed;
using platform::clWhite;
using platform::FromPixel;
using platform::SetDecimalSeparator;
using platform::SetErrorSink;
using platform::TCanvas;
using platform::TColor;
using scene::CheckBox;
using scene::ColourButton;
using scene::EditField;
using scene::MotionLine;
using scene::MotionLineCache;
using scene::Phase;

namespace {

class TickTest : public ::testing::Test, public SceneFixture {
protected:
    void SetUp() override
    {
        // Expected texts such as "-53.157" need a point, whatever separator an earlier test left
        // behind.
        platform::SetDecimalSeparator(u'.');
        state.CylinderX = 100;
        state.CylinderY = 200;
        state.Radius = 30;
        // Speed is stored apart from its components, so a test that changes one sets the others to
        // match: 3 and -4 give 5. Y grows downwards in the picture, so -4 moves the cylinder up
        // and is shown as Vy = 4.
        state.SpeedX = 3;
        state.SpeedY = -4;
        state.Speed = 5;
        state.Step = Phase::Running;
        window.timer = true;
        // No family unless a test asks for one: its dots' gaps take the
        // cylinder colour and would blur where the disc is.
        controls.text[EditField::NumLines] = u"1";
    }

    // The centre of the cylinder as drawn: the middle of the box of red pixels,
    // a disc whose pixels run from centre - R - 1 to centre + R.
    PixelPoint CylinderCentre()
    {
        // Needs a whole disc inside the picture and no other red: a clipped disc would shift the
        // middle of the box. The minimums start past the far edge and the maximums at -1, so the
        // first red pixel replaces all four.
        const PixelCopy& img = CorePixelsOf(Picture());
        int minX = img.width(), maxX = -1, minY = img.height(), maxY = -1;
        for (int y = 0; y < img.height(); ++y)
            for (int x = 0; x < img.width(); ++x)
                if (FromPixel(img.pixel(x, y)) == clRed) {
                    minX = std::min(minX, x);
                    maxX = std::max(maxX, x);
                    minY = std::min(minY, y);
                    maxY = std::max(maxY, y);
                }
        // With no red pixel the result is (-1, -1), which a test can expect when the cylinder is
        // out of sight.
        if (maxX < 0)
            return {-1, -1};
        // The + 1 makes up for the extra pixel on the low side. For centre 103 and R 30 the red
        // runs from 72 to 133, and (72 + 133 + 1) / 2 = 103.
        return {(minX + maxX + 1) / 2, (minY + maxY + 1) / 2};
    }
};

TEST_F(TickTest, FirstTickOfTheWorkedExample)
{
    tick.TimerTimer();
    EXPECT_EQ(state.Time, 1);
    EXPECT_EQ(platform::FloatToStr(state.Heading).substr(0, 7), u"-53.157");
    // atan(-4/3) = -0.92729521800161223 radians, times 180 and 1/3.14.
    EXPECT_EQ(state.Heading, -53.157050713468209);
    EXPECT_EQ(window.line1, u"Скорость цилиндра равна:   5; Vx = 3; Vy = 4");
    // The disc about (103, 196), with the axes through the placing point over it.
    EXPECT_EQ(CylinderCentre(), PixelPoint(103, 196));
    TCanvas& c = Picture().Canvas();
    EXPECT_EQ(c.Pixel(103 + 10, 196 + 10), clRed);
    EXPECT_EQ(c.Pixel(100, 196), clMaroon);
    EXPECT_EQ(c.Pixel(300, 200), clMaroon);
}

TEST_F(TickTest, AccelerationAddsWithoutAHalf)
{
    state.AccelX = 1;
    state.AccelY = 0;
    state.Accel = 1;
    tick.TimerTimer();
    tick.TimerTimer();
    EXPECT_EQ(state.Time, 2);
    // The shown speed is Speed + Accel * Time = 5 + 1 * 2 = 7, not the length of the vector (5,
    // -4), which is about 6.4.
    EXPECT_EQ(window.line1, u"Скорость цилиндра равна:   7; Vx = 5; Vy = 4");
    // 100 + 2 * (1 * 2 + 3) = 110 and 200 + 2 * (-4) = 192.
    EXPECT_EQ(CylinderCentre(), PixelPoint(110, 192));
}

TEST_F(TickTest, HeadingKeptWhereTheHorizontalVelocityIsZero)
{
    // Straight up: the heading picked with the velocity stays.
    state.SpeedX = 0;
    state.Heading = 90.0456;
    for (int i = 0; i < 3; ++i)
        tick.TimerTimer();
    EXPECT_EQ(state.Heading, 90.0456);

    // d = AccelX * Time + SpeedX is exactly 0 at Time 2 only.
    state.Time = 0;
    state.SpeedX = -2;
    state.AccelX = 1;
    state.SpeedY = 1;
    state.AccelY = 0;
    tick.TimerTimer();  // d = -1
    const double atOne = state.Heading;
    // A quarter of a half turn of 180.0913: the eighth turn reads 45.0228.
    EXPECT_EQ(atOne, -45.022824653356906);
    tick.TimerTimer();  // d = 0
    EXPECT_EQ(state.Heading, atOne);
    tick.TimerTimer();  // d = 1
    // The heading is the arctangent of the ratio of the components, so it flips sign with d: 1 /
    // -1 gives the negative angle and 1 / 1 the positive one. The values are small whole numbers,
    // which makes d exactly 0 in between.
    EXPECT_EQ(state.Heading, 45.022824653356906);
}

TEST_F(TickTest, HorizontalMotionShowsZeroWithoutSign)
{
    state.SpeedY = 0;
    state.SpeedX = 2;
    state.Speed = 2;
    tick.TimerTimer();
    EXPECT_EQ(window.line1, u"Скорость цилиндра равна:   2; Vx = 2; Vy = 0");
    // The shown Vy has its sign turned, so a zero may reach the formatting as a negative zero.
    // Both signs of the stored zero are tried, and neither may print as "-0".
    state.SpeedY = -0.0;
    tick.TimerTimer();
    EXPECT_TRUE(window.line1.ends_with(u"Vy = 0"));
}

TEST_F(TickTest, CentreTruncatesTowardZero)
{
    state.CylinderX = 100;
    state.SpeedX = 2.9;  // 102.9 -> 102
    state.SpeedY = 0;
    state.CylinderY = 300;
    tick.TimerTimer();
    // Rounding to the nearest pixel would give 103 here.
    EXPECT_EQ(CylinderCentre().x(), 102);
}

TEST_F(TickTest, ViscousTickChangesTimeAndNothingElse)
{
    tick.TimerTimer();
    window.ideal = false;
    // Held by value, so that the ticks below can't alter the frame they are compared with.
    const PixelCopy frame = CorePixelsOf(Picture());
    const std::u16string line = window.line1;
    const double heading = state.Heading;
    for (int i = 0; i < 4; ++i)
        tick.TimerTimer();
    EXPECT_EQ(state.Time, 5);
    EXPECT_EQ(CorePixelsOf(Picture()), frame);
    EXPECT_EQ(window.line1, line);
    EXPECT_EQ(state.Heading, heading);
    // Back in ideal fluid the cylinder is drawn where the elapsed time puts it.
    window.ideal = true;
    tick.TimerTimer();
    EXPECT_EQ(state.Time, 6);
    // Time kept counting through the four viscous ticks, so at 6 the centre is 100 + 6 * 3 = 118
    // and 200 - 6 * 4 = 176, a jump from the frame drawn at 1.
    EXPECT_EQ(CylinderCentre(), PixelPoint(118, 176));
}

TEST_F(TickTest, SwitchesOffAxesAndFill)
{
    controls.checked[CheckBox::Axes] = false;
    controls.checked[CheckBox::CylinderBrush] = false;
    tick.TimerTimer();
    TCanvas& c = Picture().Canvas();
    // The first two points lie on the vertical axis x = 100 and the horizontal axis y = 200, both
    // clear of the disc.
    EXPECT_EQ(c.Pixel(100, 5), clWhite);
    EXPECT_EQ(c.Pixel(700, 200), clWhite);
    EXPECT_EQ(c.Pixel(103, 196 + 10), clWhite) << "only the outline";
    EXPECT_EQ(c.Pixel(103, 196 - 30), clRed);
}

TEST_F(TickTest, FailingTickIsReportedOnceAndRecovers)
{
    std::vector<std::u16string> reports;
    SetErrorSink([&](const std::u16string& t) { reports.push_back(t); });
    // The bad number stops the tick only after the time, the motion line, the axes and the
    // cylinder are done, which the checks below pin down. A change to the order of work inside the
    // tick shows up here.
    controls.text[EditField::NumLines] = u"z";
    tick.TimerTimer();
    EXPECT_EQ(state.Time, 1);
    EXPECT_EQ(window.line1, u"Скорость цилиндра равна:   5; Vx = 3; Vy = 4");
    TCanvas& c = Picture().Canvas();
    EXPECT_EQ(c.Pixel(113, 206), clRed) << "cylinder drawn";
    EXPECT_EQ(c.Pixel(100, 5), clMaroon) << "axes drawn";
    const PixelCopy partial = CorePixelsOf(Picture());
    for (int i = 0; i < 5; ++i)
        tick.TimerTimer();
    // Six failing ticks give one report. Through the sink the text ends in a full stop, while the
    // table test that hooks tick.Report expects it without one.
    EXPECT_EQ(reports, std::vector<std::u16string>{u"'z' is not a valid floating point value."});
    EXPECT_EQ(state.Time, 6);

    controls.text[EditField::NumLines] = u"80";
    tick.TimerTimer();
    EXPECT_NE(CorePixelsOf(Picture()), partial);
    EXPECT_EQ(reports.size(), 1);
    // A new run of failures is reported again.
    controls.text[EditField::NumLines] = u"z";
    tick.TimerTimer();
    tick.TimerTimer();
    // The sink holds a reference to the local reports, so it has to be cleared before this test
    // returns.
    SetErrorSink({});
    EXPECT_EQ(reports.size(), 2);
}

// What lies between two failing ticks decides whether the second is a new
// report: within one run the failure is remembered until a tick succeeds.
TEST(FailingTicks, ReportedOncePerRunOfFailures)
{
    struct Row {
        const char* name;
        // ASSERT_* inside these functions returns from the function alone, so after a failed step
        // the row still goes on to its remaining ticks and checks. They must return void for
        // ASSERT_* to compile.
        std::function<void(SceneFixture&)> between;
        int reports;
    };
    // Each count includes the report made before the step. The last two rows contain no good tick
    // and still expect 2: stopping and starting anew also forgets the remembered failure, whereas
    // pausing does not.
    const Row rows[] = {
        {"more failing ticks", [](SceneFixture& f) { f.tick.TimerTimer(); }, 1},
        {"pause and resume", [](SceneFixture& f) {
             f.RightPress();
             f.RightPress();
         }, 1},
        {"a good tick", [](SceneFixture& f) {
             f.controls.text[EditField::NumLines] = u"80";
             f.tick.TimerTimer();
             f.controls.text[EditField::NumLines] = u"z";
         }, 2},
        {"stop at seven, start at five", [](SceneFixture& f) {
             f.Click();
             f.Move(10, 10);
             ASSERT_EQ(f.state.Step, Phase::Placing);
             f.Move(100, 200);
             for (int i = 0; i < 5; ++i)
                 f.Click();
             f.Move(10, 10);
             ASSERT_EQ(f.state.Step, Phase::Running);
         }, 2},
        {"stop at seven, click at five, right button at six", [](SceneFixture& f) {
             f.Click();
             f.Move(10, 10);
             f.Move(100, 200);
             for (int i = 0; i < 6; ++i)
                 f.Click();
             f.RightPress();
             ASSERT_EQ(f.state.Step, Phase::Running);
         }, 2},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // A new fixture per row keeps a failure remembered in one row from silencing the next.
        SceneFixture f;
        f.state.CylinderX = 100;
        f.state.CylinderY = 200;
        f.state.Radius = 30;
        f.state.SpeedX = f.state.Speed = 3;
        f.state.Step = Phase::Running;
        f.window.timer = true;
        f.controls.text[EditField::NumLines] = u"z";
        std::vector<std::u16string> reports;
        f.tick.Report = [&](const std::u16string& text) { reports.push_back(text); };
        f.tick.TimerTimer();
        f.tick.TimerTimer();
        ASSERT_EQ(reports.size(), 1);
        row.between(f);
        // The ticks below are called by hand and would run even with the timer off, so this check
        // makes sure the step really left the motion running.
        ASSERT_TRUE(f.window.timer);
        f.tick.TimerTimer();
        f.tick.TimerTimer();
        // The parentheses choose the count constructor: 2 means two equal messages.
        EXPECT_EQ(reports, std::vector<std::u16string>(row.reports, u"'z' is not a valid floating point value"));
    }
}

TEST_F(TickTest, SettingsAreReadAtEveryTick)
{
    state.SpeedX = 0.5;
    state.SpeedY = 0;
    state.Speed = 0.5;
    controls.text[EditField::Gustota] = u"9";
    controls.text[EditField::NumLines] = u"80";
    tick.TimerTimer();
    // The limit of 100 is loose on purpose of the check: it tells drawn streamlets from stray
    // pixels without fixing their exact count.
    const int blue = Count(clBlue);
    EXPECT_GT(blue, 100);
    const TColor green = platform::RGBColor(0, 200, 0);
    controls.colour[ColourButton::CurrentStreamlets] = green;
    controls.colour[ColourButton::Cylinder] = platform::clBlack;
    tick.TimerTimer();
    // Zero pixels of the old colours also shows that nothing of the previous frame stays behind.
    EXPECT_EQ(Count(clBlue), 0);
    EXPECT_EQ(Count(clRed), 0);
    EXPECT_GT(Count(green), 100);
    controls.text[EditField::NumLines] = u"1";
    tick.TimerTimer();
    EXPECT_EQ(Count(green), 0);
}

TEST_F(TickTest, CentreFarBeyondThirtyTwoBitsDrawsNothingThere)
{
    state.AccelX = 1e6;
    state.AccelY = 1e6;
    state.Accel = std::sqrt(2.0) * 1e6;
    // The offset is about 1e9 * (1e6 * 1e9) = 1e24 pixels, far past the 32-bit limit of about
    // 2.1e9. The speed is about 1.4e15, hence the E15 expected in the line.
    state.Time = 1e9;
    tick.TimerTimer();
    EXPECT_EQ(CylinderCentre(), PixelPoint(-1, -1));
    EXPECT_EQ(Picture().Canvas().Pixel(100, 5), clMaroon) << "the axes stay at the placing point";
    EXPECT_NE(window.line1.find(u"E15"), std::u16string::npos) << platform::ToUtf8(window.line1);
}

TEST_F(TickTest, PauseKeepsTimeAndResetSetsItToZero)
{
    tick.TimerTimer();
    tick.TimerTimer();
    RightPress();  // pause
    EXPECT_FALSE(window.timer);
    EXPECT_EQ(state.Time, 2);
    RightPress();
    EXPECT_TRUE(window.timer);
    Click();  // 7
    Move(10, 10);
    // Time and timer are checked only after both the click and the move, so the test does not say
    // which of the two resets them.
    EXPECT_EQ(state.Time, 0);
    EXPECT_FALSE(window.timer);
}

// The kept line is always the one MotionLine would write now: a value, its
// sign, NaN or the decimal separator changed between two asks makes it anew.
TEST(MotionLineCacheTest, WritesWhatTheValuesNowGive)
{
    SetDecimalSeparator(u'.');
    const platform::Extended nan = std::numeric_limits<platform::Extended>::quiet_NaN();
    struct Ask {
        platform::Extended speed, x, y;
        char16_t separator;
    };
    // Order matters, since one cache serves all rows and each row tests the change from the row
    // before. An equal pair comes first; later rows change only the sign of zero, which == can't
    // see, or only the separator. NaN is asked twice because it never equals itself.
    const Ask asks[] = {
        {5, 3, -4, u'.'},    {5, 3, -4, u'.'},   {2.5_x, 2.5_x, 0, u'.'}, {2.5_x, 2.5_x, -0.0_x, u'.'},
        {2.5_x, 2.5_x, -0.0_x, u','}, {2.5_x, 2.5_x, 0, u','}, {nan, 1, 1, u','},   {nan, 1, 1, u','},
        {1e-5_x, 0, 1, u','},  {5, 3, -4, u','},
    };
    const platform::SourceCatalogue catalogue;
    MotionLineCache cache(catalogue);
    for (const Ask& ask : asks) {
        SetDecimalSeparator(ask.separator);
        EXPECT_EQ(cache.Line(ask.speed, ask.x, ask.y), MotionLine(catalogue, ask.speed, ask.x, ask.y))
            << static_cast<double>(ask.speed) << " " << static_cast<double>(ask.x) << " " << static_cast<double>(ask.y);
    }
    // Puts the point back for tests that run later in the same process.
    SetDecimalSeparator(u'.');
}

}  // namespace
