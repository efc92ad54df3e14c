// The pressure and the force in the picture: the fluid's colours against the
// closed form, the colour bar's values, the surface plot and the arrow.

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <vector>

#include "flow/Pressure.h"
#include "platform/Conversions.h"
#include "render/Particles.h"
#include "render/PressureMap.h"
#include "scene/PressureView.h"
#include "tests/support/CorePixels.h"
#include "tests/support/SceneFixture.h"

using platform::FromPixel;
using platform::TColor;
using render::PressureBand;
using render::PressureBandColour;
using scene::CheckBox;
using scene::EditField;
using scene::Frame;
using scene::Phase;

namespace {

// The three weights sum to 1, so white gives 1 and black 0. The contrast of two colours is then
// (lighter + 0.05) / (darker + 0.05), which for white against black is 1.05 / 0.05 = 21.
double Luminance(TColor c)
{
    // Undoes the sRGB curve, a straight line near black and a power above it: v = 10 is 0.0392 and
    // is divided by 12.92, while v = 11 is 0.0431 and takes the power.
    const auto linear = [](int v) {
        const double s = v / 255.0;
        return s <= 0.04045 ? s / 12.92 : std::pow((s + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * linear(platform::RedOf(c)) + 0.7152 * linear(platform::GreenOf(c)) +
           0.0722 * linear(platform::BlueOf(c));
}

// The band's colour stands above the fraction line without a test of which colour is lighter, so a
// drawn colour lighter than the band fails just as one too close to it does.
TEST(PressureColours, EveryBandKeepsThreeToOneAgainstWhatIsDrawnOnIt)
{
    const TColor drawn[] = {platform::clRed,   scene::defaults::kVectorColour, platform::clBlue, platform::clMaroon,
                            render::kParticleColour, render::kPathColour,      scene::kForceColour, platform::clBlack};
    // Luminance never exceeds 1, so band 0 passes against this starting value.
    double last = 2;
    for (int band = 0; band <= render::kPressureBands; ++band) {
        for (int sign : {1, -1}) {
            const TColor c = PressureBandColour(sign * band);
            for (TColor d : drawn)
                EXPECT_GE((Luminance(c) + 0.05) / (Luminance(d) + 0.05), 3.0) << band * sign << " " << d;
        }
        // Darker outward on both sides, so the rings read in order.
        EXPECT_LT(Luminance(PressureBandColour(band)), last + 1e-12);
        last = Luminance(PressureBandColour(band));
    }
    EXPECT_NE(PressureBandColour(1), PressureBandColour(-1));
    // These rows pin the edges: a ratio equal to an edge belongs to the band outside it, so 0.0625
    // is band 1 and 1 is band 5, while 0.0624 stays in 0 and 0.99 in 4. Beyond the last edge the
    // band stays at 6 or -6 however large the ratio, and NAN must give 0, since the result picks a
    // colour.
    const struct {
        double ratio;
        int band;
    } rows[] = {{0, 0},   {0.0624, 0}, {0.0625, 1}, {-0.0625, -1}, {0.99, 4}, {1, 5},
                {-2, -6}, {1e300, 6},  {-1e300, -6}, {NAN, 0},     {-0.01, 0}};
    for (const auto& row : rows)
        EXPECT_EQ(PressureBand(row.ratio), row.band) << row.ratio;
}

// The closed form as the flow library gives it, at Time 0 of a motion with
// the velocity W and W' = 2 A.
double ClosedForm(flow::Vec2 W, flow::Vec2 accel, double R, double dx, double dy)
{
    // With the centre at the origin at Time 0, (dx, dy) is the offset from the centre itself. The
    // acceleration is halved because the motion holds A with W' = 2 A: (0.04, -0.02) goes in as
    // (0.02, -0.01).
    const flow::Motion m{{0, 0}, W, 0.5 * accel, R};
    return flow::FluidPressure({dx, dy}, m, 0);
}

// A row is painted directly first, and its pixels are compared with the field's bands and the
// field with the closed form. That direct painting then serves as the reference for the kept
// field, which is asked to paint the same thing about several centres.
TEST(PressureMap, FieldIsTheClosedFormAndEveryWayOfPaintingGivesEachPixelsBand)
{
    // Here q is just the unit of the ratio, not necessarily the reference the program would
    // choose: the check multiplies it back, so a positive value that spreads the ratios over the
    // bands will do.
    const struct {
        flow::Vec2 W, accel;
        double R, q;
        int cx, cy, width, height;
    } rows[] = {
        {{3, 0}, {0, 0}, 30, 4.5, 405, 285, 810, 570},          // steady along x
        {{1.37, 0.61}, {0.04, -0.02}, 30, 1.124, 300, 300, 810, 570},
        {{0, 0}, {-0.3, 0.45}, 25, 15, 120, 80, 400, 300},        // starting from rest
        {{-2, 5}, {1.2, 0.7}, 60, 10, 700, -40, 810, 570},        // centre above the picture
        {{0.5, -0.2}, {0, 0}, 0, 0.145, 50, 50, 200, 100},        // no cylinder: no pressure
        {{4, 4}, {0, 0}, 170, 16, 150, 100, 300, 200},            // all but the corners inside
        {{7, -1}, {0.5, 0.5}, 3, 25, 0, 0, 37, 23},               // odd sizes, centre in a corner
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.R);
        const render::PressureField field(row.W, row.accel, row.R, row.q);
        std::vector<std::uint32_t> inside(static_cast<std::size_t>(row.width) * row.height);
        // Neighbouring pixels get unrelated opaque colours (pixel 0 is FF000000, pixel 1 is
        // FF377A4F), so an inside pixel copied from the wrong place shows up as a mismatch.
        for (std::size_t i = 0; i < inside.size(); ++i)
            inside[i] = 0xFF000000u | static_cast<std::uint32_t>(i * 2654435761u % 0xFFFFFFu);
        std::vector<std::uint32_t> out(inside.size(), 0);
        const platform::PixelView view{out.data(), row.width, row.width, row.height};
        render::PaintPressure(view, inside.data(), row.cx, row.cy, field, row.R);
        int closedChecked = 0, bandsSeen = 0;
        bool seen[2 * render::kPressureBands + 1] = {};
        for (int y = 0; y < row.height; ++y)
            for (int x = 0; x < row.width; ++x) {
                const std::size_t i = static_cast<std::size_t>(y) * row.width + x;
                const double dx = x - row.cx, dy = y - row.cy;
                // The comparison is strict, so a pixel exactly on the circle counts as fluid: with
                // R = 30 the offset (30, 0) gives 900 < 900, which is false. With R = 0 no pixel
                // is inside, not even the centre.
                if (dx * dx + dy * dy < row.R * row.R) {
                    ASSERT_EQ(out[i], inside[i]) << x << " " << y;
                    continue;
                }
                const double ratio = field.Ratio(dx, dy);
                const int band = PressureBand(ratio);
                ASSERT_EQ(FromPixel(out[i]), PressureBandColour(band)) << x << " " << y;
                // Bands run from -6 to 6, so adding kPressureBands moves them to the indices 0 to
                // 12 of the array.
                if (!seen[band + render::kPressureBands])
                    ++bandsSeen;
                seen[band + render::kPressureBands] = true;
                // Just the row with R = 0 gets here at its own centre, since a larger radius
                // counts that pixel as inside. Its colour has been checked above; the closed form
                // is not evaluated at zero distance.
                if (dx == 0 && dy == 0)
                    continue;
                const double exact = ClosedForm(row.W, row.accel, row.R, dx, dy);
                // Adding q keeps the tolerance above zero where the pressure itself passes through
                // zero: with q = 4.5 it is never less than 4.5e-12.
                ASSERT_NEAR(ratio * row.q, exact, 1e-12 * (std::fabs(exact) + row.q)) << x << " " << y;
                ++closedChecked;
            }
        EXPECT_GT(closedChecked, 0);
        // The rows with R of 0, 3 and 170 are exempt, as their pictures need not show so many of
        // the 13 bands.
        if (row.R >= 25 && row.R < 100) {
            EXPECT_GE(bandsSeen, 9);  // the rings are there, not one flat colour
        }
        // A field kept for a moving centre: each centre's window is the
        // picture painted for it.
        render::CentredPressure centred;
        // One kept field serves all these centres with the same motion and radius, so the later
        // places test what it reuses from the earlier ones. The corners demand the farthest reach
        // to each side.
        const int places[][2] = {{row.cx, row.cy}, {0, 0}, {row.width - 1, row.height - 1},
                                 {row.width / 3, 2 * row.height / 3}};
        for (const auto& at : places) {
            // The row whose centre lies at y = -40 is dropped here at its own centre, because a
            // centre outside the picture is refused, as the check after this loop shows.
            if (at[0] < 0 || at[1] < 0 || at[0] >= row.width || at[1] >= row.height)
                continue;
            // The two buffers start from different values, so a pixel that either painting leaves
            // unwritten makes them differ.
            std::vector<std::uint32_t> direct(inside.size()), window(inside.size(), 0x12345678u);
            render::PaintPressure({direct.data(), row.width, row.width, row.height}, inside.data(), at[0], at[1],
                                  field, row.R);
            ASSERT_TRUE(centred.Paint({window.data(), row.width, row.width, row.height}, inside.data(), at[0], at[1],
                                      field, row.R));
            EXPECT_TRUE(window == direct) << at[0] << " " << at[1];
        }
        // One column outside is enough for a refusal, and a refusal must not have painted part of
        // the picture before returning false.
        std::vector<std::uint32_t> untouched(inside.size(), 7u);
        EXPECT_FALSE(centred.Paint({untouched.data(), row.width, row.width, row.height}, inside.data(), -1, 0, field,
                                   row.R));
        EXPECT_EQ(untouched, std::vector<std::uint32_t>(inside.size(), 7u));
    }
}

// A run with a slanted, accelerated motion, placed at (300, 300): velocity
// (1.37, 0.61) and acceleration (0.02, -0.01) px a tick (drags with the
// divisor 100).
struct PressureRun : SceneFixture {
    // The decimal separator is not held by the fixture, so it is set here in case another test
    // left a different one. With the divisor 100 a drag of (137, 61) pixels gives the velocity
    // (1.37, 0.61).
    PressureRun()
    {
        platform::SetDecimalSeparator(u'.');
        controls.checked[CheckBox::SpeedUp] = true;
        controls.text[EditField::Divisor] = u"100";
    }

    // Goes through the pointer dialogue up to the drawn family. For a steady run the third move
    // lands on the centre itself, a drag of zero length that leaves the acceleration at 0;
    // otherwise the drag (2, -1) gives (0.02, -0.01).
    void Family(bool accelerated = true)
    {
        Move(300, 300);
        Click();
        Move(437, 361);
        Click();
        if (accelerated)
            Move(302, 299);
        else
            Move(300, 300);
        Click();
        Move(305, 305);
        ASSERT_EQ(state.Step, Phase::FamilyDrawn);
    }
    // Needs a drawn family: the click goes on to Ready, and the move after it starts the run.
    void Start()
    {
        Click();
        Move(10, 10);
        ASSERT_EQ(state.Step, Phase::Running);
    }
    // Calls the tick handler directly, so no real timer or waiting is involved and Time after n
    // ticks is known exactly.
    void Ticks(int n)
    {
        for (int i = 0; i < n; ++i)
            tick.TimerTimer();
    }
    PixelCopy Shot() { return CorePixelsOf(Picture()); }
    // Goes through the fluid's own mapping to pixels, so the result is the drawn centre in either
    // frame.
    PixelPoint Centre()
    {
        const scene::LabPoint c = scene::CentreAt(state, state.Time);
        return {fluid.PixelX(c.x), fluid.PixelY(c.y)};
    }
    flow::Motion Motion() const { return flow::MotionOf(state); }
    double Q() const { return scene::ReferenceOf(Motion()).q; }

    // Checks the fluid's pixels on rings about the drawn centre against the
    // closed form; returns how many were checked. Pixels of another colour
    // than a band's (lines, axes, boxes) are passed over, and so are values
    // within a millionth of an edge.
    int CheckFluid()
    {
        const PixelCopy shot = Shot();
        const PixelPoint c = Centre();
        const flow::Motion m = Motion();
        const double t = static_cast<double>(state.Time);
        // The colours are centred on a whole pixel while the true centre may lie between two. The
        // motion is moved by that difference before comparing: a centre at 359.3 drawn at 359
        // gives a shift of -0.3.
        const flow::Vec2 shift = flow::Vec2{double(c.x()), double(c.y())} - m.Centre(t);
        const flow::Motion drawn{m.P + shift, m.V, m.A, m.R};
        const double q = Q();
        int checked = 0;
        // Rounding moves a point by at most 0.71 pixel, so even the ring of 31 stays outside the
        // cylinder of radius 30. Five rings of 48 points give up to 240 checks, of which the
        // callers ask for more than 150.
        for (double r : {31.0, 34.5, 40.0, 55.0, 70.0})
            for (int k = 0; k < 48; ++k) {
                const int x = c.x() + static_cast<int>(std::lround(r * std::cos(k * std::numbers::pi / 24)));
                const int y = c.y() + static_cast<int>(std::lround(r * std::sin(k * std::numbers::pi / 24)));
                if (x < 0 || y < 0 || x >= shot.width() || y >= shot.height())
                    continue;
                const double ratio = flow::FluidPressure({double(x), double(y)}, drawn, t) / q;
                // So close to an edge, rounding alone could put the two calculations into
                // neighbouring bands.
                bool nearEdge = false;
                for (double e : render::kPressureEdges)
                    nearEdge = nearEdge || std::fabs(std::fabs(ratio) - e) < 1e-6;
                const TColor shown = FromPixel(shot.pixel(x, y));
                bool isBand = false;
                for (int b = -render::kPressureBands; b <= render::kPressureBands; ++b)
                    isBand = isBand || shown == PressureBandColour(b);
                if (nearEdge || !isBand)
                    continue;
                EXPECT_EQ(shown, PressureBandColour(PressureBand(ratio))) << x << " " << y << " " << ratio;
                ++checked;
            }
        return checked;
    }
};

// The run is kept apart from the test fixture so that a test can also build further runs of its
// own and compare them with this one.
class PressureScene : public ::testing::Test, public PressureRun {};

TEST_F(PressureScene, FluidTakesTheClosedFormsColoursInBothFramesAndAtTheFamilyStep)
{
    Family();
    // Counted before the colours come on, so that the same number afterwards shows that they were
    // not painted over the vectors.
    const int vectorPixels = Count(scene::defaults::kVectorColour);
    viewMenu.ChoosePressure(true);
    // At the family step the picked vectors stay over the colours.
    EXPECT_EQ(Count(scene::defaults::kVectorColour), vectorPixels);
    EXPECT_GT(CheckFluid(), 150);
    Start();
    Ticks(30);
    EXPECT_GT(CheckFluid(), 150);
    viewMenu.ChooseFrame(Frame::Cylinder);
    Ticks(7);
    EXPECT_GT(CheckFluid(), 150);
    // Inside the outline the cylinder's own fill, with it off the blank white.
    const PixelPoint c = Centre();
    // The point is 14.1 pixels from the centre, inside the radius of 30 and clear of the axes that
    // cross there.
    EXPECT_EQ(FromPixel(Shot().pixel(c.x() + 10, c.y() + 10)), platform::clRed);
    controls.checked[CheckBox::CylinderBrush] = false;
    // The box is set directly, so the picture changes with the next tick; that tick also moves
    // Time on, and the centre is therefore asked for again.
    Ticks(1);
    EXPECT_EQ(FromPixel(Shot().pixel(Centre().x() + 10, Centre().y() + 10)), platform::clWhite);
}

TEST_F(PressureScene, TurnedOffEveryPixelIsAsWithoutIt)
{
    Family();
    const PixelCopy family = Shot();
    viewMenu.ChoosePressure(true);
    viewMenu.ChooseForce(true);
    // Without this check the equality below would also hold if the two choices had done nothing.
    EXPECT_NE(Shot(), family);
    viewMenu.ChoosePressure(false);
    viewMenu.ChooseForce(false);
    EXPECT_EQ(Shot(), family);
    Start();
    viewMenu.ChoosePressure(true);
    Ticks(20);
    viewMenu.ChoosePressure(false);
    Ticks(1);
    // The comparison run never has the pressure on and gets 21 ticks, the 20 and 1 above, so both
    // pictures belong to the same Time.
    PressureRun plain;
    plain.Family();
    plain.Start();
    plain.Ticks(21);
    EXPECT_EQ(Shot(), plain.Shot());
    // The viscous fluid shows none of it: the tick leaves the picture alone.
    viewMenu.ChoosePressure(true);
    window.ideal = false;
    const PixelCopy before = Shot();
    Ticks(2);
    EXPECT_EQ(Shot(), before);
}

TEST_F(PressureScene, SurfacePlotShowsStagnationAndTheSidesAndTheUnsteadyPart)
{
    Family(false);
    viewMenu.ChoosePressure(true);
    Start();
    Ticks(5);
    const double q = Q();
    // The velocity is constant here, so the unit is half the squared speed, 1.1245, and the plot
    // has had no reason to change its scale.
    EXPECT_DOUBLE_EQ(q, 0.5 * (1.37 * 1.37 + 0.61 * 0.61));
    const scene::SurfacePlotPlace at = fluid.PlotPlace();
    EXPECT_EQ(at.unit, q);
    const PixelCopy shot = Shot();
    const auto black = [&](int column, int row) { return FromPixel(shot.pixel(column, row)) == platform::clBlack; };
    // Constant velocity: +q at the stagnation points, -3q at the sides.
    for (double theta : {-180.0, 0.0, 180.0})
        EXPECT_TRUE(black(at.Column(theta), at.Row(q))) << theta;
    for (double theta : {-90.0, 90.0})
        EXPECT_TRUE(black(at.Column(theta), at.Row(-3 * q))) << theta;
    // At the front the curve is up at +q, so a point three rows below zero is off it; a plot
    // filled with black would pass the checks above but not this one.
    EXPECT_FALSE(black(at.Column(0), at.Row(0) + 3));

    PressureRun accelerated;
    accelerated.Family(true);
    accelerated.viewMenu.ChoosePressure(true);
    accelerated.Start();
    accelerated.Ticks(40);
    const flow::Motion m = accelerated.Motion();
    const flow::Vec2 W = m.Velocity(40);
    const flow::SurfacePressure front = flow::SurfacePressureAt(0, W, 2 * m.A, m.R);
    // The front's value parts from the steady one by rho R W'.n.
    ASSERT_GT(std::fabs(front.whole - front.steady), 0.1 * q);
    // The plot's scale has doubled to keep both curves inside.
    const scene::SurfacePlotPlace place = accelerated.fluid.PlotPlace();
    // Four is two doublings, counted in this run's own reference: R times W' is 30 * 0.0447 =
    // 1.34, which is larger than the 1.12 of half the squared starting speed.
    EXPECT_EQ(place.unit, 4 * accelerated.Q());
    const PixelCopy run = accelerated.Shot();
    EXPECT_EQ(FromPixel(run.pixel(place.Column(0), place.Row(front.whole))), platform::clBlack);
    EXPECT_EQ(FromPixel(run.pixel(place.Column(0), place.Row(front.steady))), platform::RGBColor(128, 128, 128))
        << front.steady / q << " " << front.whole / q;
}

TEST_F(PressureScene, ForceArrowIsTheReversedAccelerationAndAbsentWhenSteady)
{
    Family(true);
    viewMenu.ChooseForce(true);
    Start();
    Ticks(12);
    const PixelPoint c = Centre();
    const PixelCopy shot = Shot();
    // A = (0.02, -0.01), divisor 100: the arrow runs to (c.x - 2, c.y + 1).
    // Too short to see the direction: a run with a longer drag follows.
    EXPECT_EQ(FromPixel(shot.pixel(c.x(), c.y())), scene::kForceColour);

    PressureRun longer;
    // With the divisor 2 a drag of (60, 40) gives the acceleration (30, 20), and the arrow is as
    // long as the drag that picked it.
    longer.controls.text[EditField::Divisor] = std::u16string(u"2");
    longer.Move(400, 300);
    longer.Click();
    longer.Move(402, 300);  // V = (1, 0)
    longer.Click();
    longer.Move(460, 340);  // A = (30, 20)
    longer.Click();
    longer.Move(405, 305);
    longer.viewMenu.ChooseForce(true);
    // At the family step the arrow runs from the centre to (400 - 60, 300 - 40).
    const PixelCopy family = longer.Shot();
    // At f = 0.3 the arrow must cover (382, 288), while the mirrored point (418, 312), on the side
    // the acceleration points to, must not have its colour.
    for (double f : {0.3, 0.6, 0.9}) {
        const int x = static_cast<int>(std::lround(400 - 60 * f)), y = static_cast<int>(std::lround(300 - 40 * f));
        EXPECT_EQ(FromPixel(family.pixel(x, y)), scene::kForceColour) << f;
        EXPECT_NE(FromPixel(family.pixel(static_cast<int>(std::lround(400 + 60 * f)),
                                         static_cast<int>(std::lround(300 + 40 * f)))),
                  scene::kForceColour)
            << f;
    }

    PressureRun steady;
    steady.Family(false);
    steady.viewMenu.ChooseForce(true);
    const PixelCopy still = steady.Shot();
    // Searches the whole square around the cylinder, because with no acceleration there is no
    // direction in which to expect an arrow.
    for (int dx = -30; dx <= 30; ++dx)
        for (int dy = -30; dy <= 30; ++dy)
            ASSERT_NE(FromPixel(still.pixel(300 + dx, 300 + dy)), scene::kForceColour) << dx << " " << dy;
}

TEST(PressureLegend, EdgesAndTheirTexts)
{
    // The edges are the reference times 2, 1, 1/2 and so on down to 1/16, then the same negated in
    // rising size. Powers of two scale without rounding, so the lists can be compared exactly.
    const std::vector<double> edges = scene::LegendEdges(12.5);
    const std::vector<double> expected = {25, 12.5, 6.25, 3.125, 1.5625, 0.78125,
                                          -0.78125, -1.5625, -3.125, -6.25, -12.5, -25};
    EXPECT_EQ(edges, expected);
    platform::SetDecimalSeparator(u',');
    // Four significant digits are kept, with zeros filling larger whole numbers (1234567 becomes
    // 1235000) and powers of ten used at 1e7 and at 1e-5. A negative number has the true minus
    // sign, but the exponent keeps the plain hyphen.
    const struct {
        double value;
        const char16_t* text;
    } rows[] = {
        {12.5, u"12,5"},   {-37.5, u"−37,5"},  {0.78125, u"0,7812"}, {2827.4333882308138, u"2827"},
        {25, u"25"},       {1234567, u"1235000"}, {1e7, u"1e7"},      {0.00012345, u"0,0001234"},
        {1e-5, u"1e-5"},   {0, u"0"},           {-2.5e-7, u"−2,5e-7"},
    };
    for (const auto& row : rows)
        EXPECT_EQ(scene::ShortNumber(row.value), row.text) << row.value;
    // Also puts the point back for whatever test runs next.
    platform::SetDecimalSeparator(u'.');
    EXPECT_EQ(scene::ShortNumber(3.125), u"3.125");

    // The reference of each kind of motion: the larger part at the start.
    const struct {
        // The second part is R times 2 |A|: 30 * 2 * 0.5 = 30 outweighs 12.5. A negative radius
        // counts by its size, and without motion the reference is 1, so dividing by it remains
        // possible.
        flow::Motion motion;
        double q;
        const char16_t* name;
    } references[] = {
        {{{0, 0}, {3, 4}, {0.1, 0.1}, 30}, 12.5, u"½ρV²"},            // 12.5 against 8.49
        {{{0, 0}, {3, 4}, {0.3, 0.4}, 30}, 30.0, u"ρR·|dW/dt|"},      // 12.5 against 30
        {{{0, 0}, {0, 0}, {0.3, 0.4}, -30}, 30.0, u"ρR·|dW/dt|"},     // from rest
        {{{0, 0}, {3, 4}, {0.3, 0.4}, 0}, 12.5, u"½ρV²"},             // no cylinder
        {{{0, 0}, {0, 0}, {0, 0}, 30}, 1.0, u"1"},                     // no motion
    };
    for (const auto& row : references) {
        EXPECT_DOUBLE_EQ(scene::ReferenceOf(row.motion).q, row.q) << row.q;
        EXPECT_EQ(scene::ReferenceOf(row.motion).name, row.name) << row.q;
    }
}

}  // namespace
