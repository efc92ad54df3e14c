/*
 * Checks the drawing routines by painting into in-memory bitmaps and comparing pixels, pen state
 * and pen position with worked-out values or with a second picture. Blank sizes a bitmap, Painted
 * lists its non-white pixels, and CorePixelsOf supplies the copies that are compared whole. The
 * streamline tests rest on a slow reference: ReferenceMembers walks the points of a list of
 * members, painting and recording them, ReferenceFamily builds that list from a whole count, and
 * Circle picks one circle out of the record. A change to a formula or its rounding in the drawing
 * therefore has to be matched in the reference. The last tests cover an image's pen and size,
 * truncation and the conversion to degrees.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string_view>
#include <vector>

#include "platform/Conversions.h"
#include "platform/Exceptions.h"
#include "platform/Utf.h"
#include "render/ArrowHead.h"
#include "render/Axes.h"
#include "render/Cylinder.h"
#include "render/DrawingMath.h"
#include "render/ImagePen.h"
#include "render/ImageSize.h"
#include "render/Streamlines.h"
#include "tests/support/CorePixels.h"
#include "tests/support/ExtendedLiteral.h"

using platform::clBlue;
using platform::clMaroon;
using platform::clRed;
using platform::clWhite;
using platform::PenStyle;
using platform::StrToInt;
using platform::TBitmap;
using platform::TCanvas;
using platform::TColor;

using namespace render;

namespace {

// The default size is the 810 by 570 area that most expected coordinates below assume. The tests
// count on a freshly sized bitmap being white, since Painted treats anything else as drawn.
void Blank(TBitmap& b, int w = 810, int h = 570)
{
    b.SetWidth(w);
    b.SetHeight(h);
}

// Pixels that differ from white.
std::vector<PixelPoint> Painted(const TBitmap& b)
{
    std::vector<PixelPoint> out;
    const PixelCopy& img = CorePixelsOf(b);
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            if (platform::FromPixel(img.pixel(x, y)) != clWhite)
                out.push_back({x, y});
    return out;
}

TEST(ArrowHead, BarbEndsFollowTruncationAnd314)
{
    struct Row {
        float x, y, angle;
        PixelPoint end1, end2;
    };
    // Truncation makes the barbs lopsided: an offset between 3 and 4 pixels either side of x = 100
    // lands on 96 (from 96.something) and on 103 (from 103.something), not on mirrored pixels.
    const Row rows[] = {
        {100, 0, 90, {96, 10}, {103, 10}},
        {810, 200, 180, {799, 196}, {799, 203}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.angle);
        TBitmap drawn, expected;
        Blank(drawn);
        Blank(expected);
        DrawArrowHead(drawn, clMaroon, row.x, row.y, row.angle, true, 1);
        TCanvas& c = expected.Canvas();
        c.Pen.Color = clMaroon;
        const PixelPoint tip(static_cast<int>(row.x), static_cast<int>(row.y));
        c.MoveTo(tip.x(), tip.y());
        c.LineTo(row.end1.x(), row.end1.y());
        // Back to the tip, so that the two barbs are separate strokes and the pen finishes at the
        // second end, which the position check below relies on.
        c.MoveTo(tip.x(), tip.y());
        c.LineTo(row.end2.x(), row.end2.y());
        EXPECT_EQ(CorePixelsOf(drawn), CorePixelsOf(expected));
        EXPECT_EQ(drawn.Canvas().PenPos(), (platform::TPoint{row.end2.x(), row.end2.y()}));
    }
}

// Red and the widths 3 and 2 differ from the black and 1 expected afterwards, so a pen set before
// the switch is tested would show up here.
TEST(DrawSwitches, OffLeavesCanvasAndPenUntouched)
{
    TBitmap b;
    Blank(b, 50, 40);
    DrawArrowHead(b, clRed, 20, 20, 45, false, 3);
    DrawAxes(b, 10, 10, clRed, false, 2, 50, 40);
    EXPECT_TRUE(Painted(b).empty());
    EXPECT_EQ(b.Canvas().Pen.Color, platform::clBlack);
    EXPECT_EQ(b.Canvas().Pen.Width, 1);
}

TEST(DrawAxes, SpansTheDrawingAreaNotTheBitmap)
{
    TBitmap b;
    Blank(b);
    DrawAxes(b, 400, 300, clMaroon, true, 1, 810, 570);
    const std::vector<PixelPoint> painted = Painted(b);
    // The vertical axis has 570 pixels and the horizontal one 810; the crossing at (400, 300)
    // belongs to both and is counted once, which gives 1379.
    EXPECT_EQ(painted.size(), 570u + 810u - 1u);
    for (const PixelPoint& p : painted)
        EXPECT_TRUE(p.x() == 400 || p.y() == 300) << p.x() << "," << p.y();
    EXPECT_EQ(b.Canvas().Pixel(400, 0), clMaroon);
    EXPECT_EQ(b.Canvas().Pixel(400, 569), clMaroon);
    EXPECT_EQ(b.Canvas().Pixel(0, 300), clMaroon);
    EXPECT_EQ(b.Canvas().Pixel(809, 300), clMaroon);

    // A smaller drawing area shortens the axes on the same bitmap.
    TBitmap small;
    Blank(small);
    // The extents are exclusive: with a 500 by 350 area the last painted pixels are x = 499 and y
    // = 349, although the bitmap goes on.
    DrawAxes(small, 400, 300, clMaroon, true, 1, 500, 350);
    EXPECT_EQ(small.Canvas().Pixel(400, 349), clMaroon);
    EXPECT_EQ(small.Canvas().Pixel(400, 350), clWhite);
    EXPECT_EQ(small.Canvas().Pixel(499, 300), clMaroon);
    EXPECT_EQ(small.Canvas().Pixel(500, 300), clWhite);
}

TEST(DrawCylinder, FilledDiscAndUnfilledDiscCoverWhatLayBeneath)
{
    TBitmap b;
    Blank(b, 200, 200);
    TCanvas& c = b.Canvas();
    c.Pen.Color = clBlue;
    c.MoveTo(0, 100);
    c.LineTo(200, 100);  // a line through where the disc goes

    DrawCylinder(b, 100, 100, clRed, false, 3, 30);
    EXPECT_EQ(c.Pixel(100, 100), clWhite) << "the white brush covers the line inside";
    // The topmost point of the outline, 100 - 30 = 70.
    EXPECT_EQ(c.Pixel(100, 70), clRed);
    EXPECT_EQ(c.Pixel(40, 100), clBlue) << "outside the disc the line stays";

    DrawCylinder(b, 100, 100, clRed, true, 3, 30);
    for (int y = 72; y < 128; ++y) {
        for (int x = 72; x < 128; ++x) {
            // Measured from pixel centres and kept to radius 27, well inside the outline of radius
            // 30 and width 3, so that edge rounding has no say in the result.
            if ((x + 0.5 - 100) * (x + 0.5 - 100) + (y + 0.5 - 100) * (y + 0.5 - 100) < 27 * 27) {
                ASSERT_EQ(c.Pixel(x, y), clRed) << x << "," << y;
            }
        }
    }
    EXPECT_EQ(c.Brush.Color, clRed) << "the fill leaves the brush in the cylinder colour";
    EXPECT_EQ(c.Pen.Width, 3);
}

// The hole of a cylinder holds every pixel its drawing paints, and reaches
// no more than a pixel and a half beyond them.
TEST(CylinderHole, HoldsEveryPixelTheCylinderPaints)
{
    // A colour used by neither the pen nor the brush of the cylinder, so white interior pixels
    // count as painted too. Painted could not tell them from a white ground.
    constexpr TColor kGround = platform::RGBColor(1, 2, 3);
    for (const int radius : {0, 1, 2, 7, 30, 31, 59, -30})
        for (const bool fill : {false, true}) {
            // Filled at radius 0 the flood has no outline to stop at and fills the picture.
            if (fill && radius == 0)
                continue;
            SCOPED_TRACE(testing::Message() << "radius " << radius << (fill ? ", filled" : ""));
            TBitmap b;
            Blank(b, 140, 140);
            b.Canvas().Brush.Color = kGround;
            // The border colour (9, 9, 9) occurs nowhere in the bitmap, so the flood meets no
            // border and covers the whole picture with the ground colour.
            b.Canvas().FloodFill(0, 0, platform::RGBColor(9, 9, 9), platform::FillStyle::Border);
            // The ground colour must not stay in the brush: an interior painted with it would be
            // taken for unpainted.
            b.Canvas().Brush.Color = clWhite;
            // The largest outline, radius 59 about (70, 67), still fits in 140 by 140. A clipped
            // one would make the farthest painted pixel too near and upset the lower bound below.
            DrawCylinder(b, 70, 67, clRed, fill, 3, radius);
            const platform::MaskHole hole = CylinderHole(70, 67, 3, radius);
            double farthest = 0;
            for (int y = 0; y < 140; ++y)
                for (int x = 0; x < 140; ++x) {
                    if (b.Canvas().Pixel(x, y) == kGround)
                        continue;
                    const double d = std::hypot(x - hole.x, y - hole.y);
                    EXPECT_LE(d, hole.radius) << x << "," << y;
                    farthest = std::max(farthest, d);
                }
            // With the check in the loop this brackets the hole from both sides: it may not be
            // smaller than the drawing, nor more than 1.5 pixels larger.
            EXPECT_GE(farthest, hole.radius - 1.5);
        }
}

TEST(DrawCylinder, FarOffOrHugeCostsOnlyTheVisiblePart)
{
    TBitmap b;
    Blank(b, 64, 48);
    // The coordinates lie close to the limits of a 32-bit int. Nothing is visible, yet the brush
    // must still take the cylinder colour, as it does after a visible fill.
    DrawCylinder(b, 2000000000, -2000000000, clRed, true, 3, 30);
    EXPECT_TRUE(Painted(b).empty());
    EXPECT_EQ(b.Canvas().Brush.Color, clRed);

    TBitmap fresh;
    Blank(fresh, 64, 48);
    // The radius fits in an int but the diameter, 4000000000, does not. The white interior is
    // invisible to Painted, so only a stray outline pixel could fail the check.
    DrawCylinder(fresh, 32, 24, clRed, false, 3, 2000000000);
    EXPECT_TRUE(Painted(fresh).empty()) << "the bitmap lies wholly inside the white interior";
}

// ---- The streamline family against a reference that evaluates its formulas
// point by point, without the drawing's shortcuts (the table of sines, the
// vector lanes, the checks of where a quick answer is sure): the two must
// agree pixel for pixel.

struct Point {
    // The member the point belongs to. It divides the point's distance r, so smaller members make
    // larger circles.
    double n;
    // The sign tells the two circles of a member apart, i is the angle step from 0 to 179, and x
    // and y are the truncated pixel.
    int sign, i, x, y;
    // True for the pen move that opens a circle, false for a line. The first drawn point of a
    // circle is recorded once as each.
    bool move;
};

struct Reference {
    std::vector<Point> points;
    // Grows by 360 for each member, 180 steps on each of two circles, whether or not a point is
    // drawn.
    int densityReads = 0;
};

// The 64-bit real 3.14 and the 64-bit real nearest to 1/180 by which degrees
// become radians, each product held in 80-bit extended precision.
constexpr double k314 = 3.14;
// Multiplying by this rounded constant is not the same as dividing by 180; a difference in the
// last bit of an angle can carry a point over a pixel edge or over the outside test.
constexpr double k1Over180 = 0.005555555555555556;

// Walks the given members one point at a time: the density converted at every
// point, every sine and cosine evaluated where it is needed.
Reference ReferenceMembers(TBitmap* bitmap, int cx, int cy, TColor colour, const std::vector<double>& members,
                           const FlowState& f, std::string_view densityText)
{
    Reference ref;
    // Without a bitmap the walk only records points, which suits tests that check indices and
    // coordinates alone.
    TCanvas* c = bitmap ? &bitmap->Canvas() : nullptr;
    if (c) {
        c->Pen.Color = colour;
        c->Pen.Width = 1;
        c->Pen.Style = PenStyle::Dot;
    }
    for (const double n : members) {
        // The order matters for the final pen position, which comes from the last drawn point of
        // the last circle, normally the negative one of the smallest member.
        for (int s : {+1, -1}) {
            bool started = false;
            for (int i = 0; i <= 179; ++i) {
                const int D = StrToInt(platform::FromUtf8(densityText));
                ++ref.densityReads;
                // The strength is Accel * Time + Speed, scaled by density, radius and sine and
                // divided by the member. For the still flow at density 1 and n = 4 the peak is 30
                // * 5 / 4 = 37.5. The result is rounded to double here, and the outside test below
                // depends on that rounding.
                const double r = static_cast<double>(
                    s * static_cast<long double>(std::sin(static_cast<double>(static_cast<long double>(i) * k314 *
                                                                              k1Over180))) *
                    D * f.Radius * (static_cast<long double>(f.Accel) * f.Time + f.Speed) / n);
                const double phi = static_cast<double>((i - static_cast<long double>(f.Heading)) * k314 * k1Over180);
                // The displacement is (AccelX * Time + SpeedX) * Time, with no half on the
                // acceleration: 0.004 and 0.6 at time 50 give (0.2 + 0.6) * 50 = 40 pixels.
                const double dx = static_cast<double>(std::cos(phi) * static_cast<long double>(r) +
                                                      (static_cast<long double>(f.AccelX) * f.Time + f.SpeedX) * f.Time);
                // The drift is subtracted because dy points up while pixel rows count down. SpeedY
                // = -4 at time 10 adds 40 to dy and so puts the point 40 rows higher.
                const double dy = static_cast<double>(std::sin(phi) * static_cast<long double>(r) -
                                                      (static_cast<long double>(f.AccelY) * f.Time + f.SpeedY) * f.Time);
                // Truncation comes after the centre is added. Truncating the offset first would
                // move points left of or above the centre to other pixels.
                const int X = static_cast<int>(std::trunc(cx + static_cast<long double>(dx)));
                const int Y = static_cast<int>(std::trunc(cy - static_cast<long double>(dy)));
                // The whole part of r is compared, so with radius 30 a distance of 30.9 is still
                // inside and 31 is outside. With a negative radius every point counts as outside,
                // even r = 0.
                const bool outside = std::abs(static_cast<long long>(std::trunc(r))) > f.Radius;
                // Only the first outside point of a circle moves the pen. It then also gets a line
                // to itself below, so the number of line records equals the number of outside
                // points.
                if (outside && !started) {
                    if (c)
                        c->MoveTo(X, Y);
                    ref.points.push_back({n, s, i, X, Y, true});
                    started = true;
                }
                if (outside) {
                    if (c)
                        c->LineTo(X, Y);
                    ref.points.push_back({n, s, i, X, Y, false});
                }
            }
        }
    }
    return ref;
}

// The family of a whole N of at least 1: the members N, N - 1, ... down to 2.
Reference ReferenceFamily(TBitmap* bitmap, int cx, int cy, TColor colour, float count, const FlowState& f,
                          std::string_view densityText)
{
    std::vector<double> members;
    // Ends only for a whole count of at least 1, since the test is for exactly 1: from 2.5 the
    // steps 1.5, 0.5, -0.5 would pass it by. Fractions and special values go to ReferenceMembers
    // with an explicit list instead.
    for (double n = count; n != 1; n = n - 1)
        members.push_back(n);
    return ReferenceMembers(bitmap, cx, cy, colour, members, f, densityText);
}

// Speed is set without SpeedX and SpeedY: it gives the circles their size, while the components
// would only displace the centre.
FlowState StillFlow()
{
    FlowState f;
    f.Radius = 30;
    f.Speed = 5;
    return f;
}

// Comparing n for equality is sound because members come from stepping whole numbers down by 1,
// which doubles hold exactly. Moves are dropped, so each drawn point appears once, in order of
// angle.
std::vector<Point> Circle(const Reference& ref, double n, int sign)
{
    std::vector<Point> out;
    for (const Point& p : ref.points)
        if (p.n == n && p.sign == sign && !p.move)
            out.push_back(p);
    return out;
}

TEST(Streamlines, GoldenFamilyOfTheStillCylinder)
{
    // At density 1 the largest r of a member is 150 / n. For n = 5 that is 30, whose whole part
    // does not exceed the radius, so the first member to show is 4.
    const Reference ref = ReferenceFamily(nullptr, 400, 300, clBlue, 80, StillFlow(), "1");
    for (const Point& p : ref.points)
        ASSERT_LE(p.n, 4) << "members 80 to 5 lie within the cylinder";
    const std::vector<Point> a4 = Circle(ref, 4, +1), b4 = Circle(ref, 4, -1);
    ASSERT_FALSE(a4.empty());
    // At step 55 r is about 30.71 and truncates to 30, still inside; at step 56 it is about 31.08
    // and becomes the first drawn point.
    EXPECT_EQ(a4.front().i, 56);
    EXPECT_EQ(a4.back().i, 124);
    // The exact point is about (417.39, 274.24). Its mirror image on the other circle is about
    // (382.61, 325.76), which truncates to (382, 325), so the pixels are not symmetric about (400,
    // 300).
    EXPECT_EQ(PixelPoint(a4.front().x, a4.front().y), PixelPoint(417, 274));
    EXPECT_EQ(PixelPoint(a4.back().x, a4.back().y), PixelPoint(382, 274));
    ASSERT_FALSE(b4.empty());
    EXPECT_EQ(PixelPoint(b4.front().x, b4.front().y), PixelPoint(382, 325));
    EXPECT_EQ(PixelPoint(b4.back().x, b4.back().y), PixelPoint(417, 325));
    for (auto [n, first, last] : {std::tuple{3.0, 39, 141}, std::tuple{2.0, 25, 155}}) {
        for (int sign : {+1, -1}) {
            const std::vector<Point> c = Circle(ref, n, sign);
            ASSERT_FALSE(c.empty());
            EXPECT_EQ(c.front().i, first) << n;
            EXPECT_EQ(c.back().i, last) << n;
            // The size matching the span shows that the drawn steps form one unbroken run.
            EXPECT_EQ(static_cast<int>(c.size()), last - first + 1) << n;
        }
    }
}

struct FamilyCase {
    // Becomes part of the generated test's name, so it must be unique and hold only letters,
    // digits and underscores.
    const char* name;
    float count;
    FlowState flow;
    // Kept as text because both sides convert it with StrToInt whenever they ask for the density.
    const char* density;
    int cx = 400, cy = 300;
};

// Speed and Accel are the lengths of their components, for example (3, 4) gives 5. Heading is not
// derived from them; the caller has to pass one, in degrees.
FlowState Flow(int radius, double speedX, double speedY, double accelX, double accelY, double heading, double time)
{
    FlowState f;
    f.Radius = radius;
    f.SpeedX = speedX;
    f.SpeedY = speedY;
    f.Speed = std::sqrt(speedX * speedX + speedY * speedY);
    f.AccelX = accelX;
    f.AccelY = accelY;
    f.Accel = std::sqrt(accelX * accelX + accelY * accelY);
    f.Heading = heading;
    f.Time = time;
    return f;
}

class StreamlinesMatchReference : public ::testing::TestWithParam<FamilyCase> {};

TEST_P(StreamlinesMatchReference, SamePixelsAndSameEndPosition)
{
    const FamilyCase& c = GetParam();
    TBitmap drawn, expected;
    Blank(drawn);
    Blank(expected);
    // A filled cylinder first, so the dots' gaps show the brush colour as well.
    DrawCylinder(drawn, c.cx, c.cy, clRed, true, 3, c.flow.Radius < 0 ? 30 : c.flow.Radius);
    // Both bitmaps must get the same underlay, or the comparison would fail before any streamline
    // is drawn. A negative flow radius is replaced by 30 here only; the flow itself keeps it.
    DrawCylinder(expected, c.cx, c.cy, clRed, true, 3, c.flow.Radius < 0 ? 30 : c.flow.Radius);
    int reads = 0;
    DrawStreamlines(drawn, c.cx, c.cy, clBlue, c.count, 1, c.flow, [&] {
        ++reads;
        return StrToInt(platform::FromUtf8(c.density));
    });
    const Reference ref = ReferenceFamily(&expected, c.cx, c.cy, clBlue, c.count, c.flow, c.density);
    EXPECT_EQ(CorePixelsOf(drawn), CorePixelsOf(expected));
    // Also catches differences among points outside the bitmap, which leave no pixel. FarOffCentre
    // rests on this, as its whole family lies off the picture.
    EXPECT_EQ(drawn.Canvas().PenPos(), expected.Canvas().PenPos());
    // Only zero against nonzero is compared. The reference converts the text at every point, and
    // the drawing is not held to the same number of reads.
    EXPECT_EQ(reads > 0, ref.densityReads > 0) << "the density is read exactly when a point is computed";
}

// Besides ordinary flows the table holds the edges of the outside test: radius or density 0 makes
// r = 0 and draws nothing, a negative radius draws every point, and a count of 1 has no member at
// all.
INSTANTIATE_TEST_SUITE_P(
    Table, StreamlinesMatchReference,
    ::testing::Values(FamilyCase{"Still", 80, StillFlow(), "1"},
                      FamilyCase{"SlantedHeading", 80, Flow(30, 0.6, -0.35, 0, 0, 30.27, 0), "1"},
                      FamilyCase{"Dense", 99, Flow(30, 0.6, -0.35, 0, 0, -30.27, 0), "9"},
                      FamilyCase{"AcceleratedAtTime50", 80, Flow(30, 0.6, -0.35, 0.004, 0.002, -25.5, 50), "1"},
                      FamilyCase{"FastAtTime7", 40, Flow(25, 3, 4, 0, 0, 53.157, 7), "2"},
                      FamilyCase{"SmallRadiusFewLines", 5, Flow(3, -2, 0.5, 0.1, -0.3, 0, 12), "3"},
                      FamilyCase{"RadiusZero", 12, Flow(0, 1, 1, 0, 0, 45, 0), "1"},
                      FamilyCase{"NegativeRadius", 4, Flow(-5, 1, 0, 0, 0, 0, 0), "1"},
                      FamilyCase{"NegativeDensity", 80, StillFlow(), "-1"},
                      FamilyCase{"ZeroDensity", 80, StillFlow(), "0"},
                      FamilyCase{"OneLine", 1, StillFlow(), "1"},
                      FamilyCase{"TwoLines", 2, StillFlow(), "1"},
                      FamilyCase{"VerticalHeading", 60, Flow(30, 0, -3, 0, 0, 90.0456, 20), "1"},
                      FamilyCase{"FarOffCentre", 80, Flow(30, 5, 0, 0, 0, 180.0913, 300), "1", -3000, 40000},
                      // Long circles about a fast cylinder near the right edge:
                      // lines inside, clipped at every edge and wholly outside.
                      FamilyCase{"DenseFastAtTime50", 99, Flow(30, 4, -3, 0.04, 0.02, -36.84, 50), "9", 300, 320}),
    [](const auto& info) { return std::string(info.param.name); });

// Families drawn one after another, each differing from the one before in
// one of what its points come from, are each their own flow's.
TEST(Streamlines, EachFamilyAfterAnotherIsItsOwnFlows)
{
    // Fast enough that members 2 to 4 reach out of the cylinder.
    const FlowState base = Flow(30, 3, -4, 0, 0, 30.27, 0);
    // A heading only 0.01 degrees away, so that even a small change must not be taken for the same
    // flow.
    FlowState turned = base;
    turned.Heading = 30.28;
    FlowState wider = base;
    wider.Radius = 25;
    FlowState later = base;
    later.Time = 5;
    FlowState accelerated = Flow(30, 3, -4, 0.004, 0.002, 30.27, 5);
    const struct {
        const char* name;
        FlowState flow;
        const char* density;
    } sequence[] = {
        {"the first", base, "1"},
        {"another heading", turned, "1"},
        {"the first again", base, "1"},
        {"another radius", wider, "1"},
        {"the first's radius", base, "1"},
        {"another density", base, "2"},
        {"a later time", later, "2"},
        {"accelerated", accelerated, "2"},
        {"twice the speed", Flow(30, 6, -8, 0, 0, 30.27, 0), "2"},
        {"the first once more", base, "1"},
    };
    // One object serves the whole sequence. The base flow keeps returning between the variants, so
    // anything wrongly carried over from the step before would show in the picture.
    KeptWalk kept;
    for (const auto& step : sequence) {
        SCOPED_TRACE(step.name);
        TBitmap drawn, expected;
        Blank(drawn);
        Blank(expected);
        DrawStreamlines(kept, drawn, 400, 300, clBlue, 80, 1, step.flow,
                        [&] { return StrToInt(platform::FromUtf8(step.density)); });
        const Reference ref = ReferenceFamily(&expected, 400, 300, clBlue, 80, step.flow, step.density);
        // Guards against a step that draws no line, where the comparison would pass without
        // testing anything.
        ASSERT_FALSE(ref.points.empty());
        EXPECT_EQ(CorePixelsOf(drawn), CorePixelsOf(expected));
    }
}

// A point with r exactly Radius + 1 is outside (|trunc(r)| > Radius) and one
// just below it is not. A speed that puts the first drawn point of member 2
// exactly there is searched among the doubles near the estimate, point by
// point and radius by radius, until one is found where the two pictures
// differ. Only points whose angle rounds to the same double whether 3.14 is
// taken as a double or as an extended constant are used: the reference
// above takes the extended one, the drawing the double, and elsewhere they
// may differ in the last bit of r.
TEST(Streamlines, PointAtExactlyRadiusPlusOneIsOutside)
{
    // A count of 2 leaves member 2 alone, and heading 0, density 1 and no displacement leave the
    // speed as the only thing that varies between pictures of one radius.
    auto picture = [](int radius, double speed, bool reference) {
        const FlowState f = Flow(radius, speed, 0, 0, 0, 0, 0);
        auto bitmap = std::make_unique<TBitmap>();
        Blank(*bitmap);
        if (reference)
            ReferenceFamily(bitmap.get(), 400, 300, clBlue, 2, f, "1");
        else
            DrawStreamlines(*bitmap, 400, 300, clBlue, 2, 1, f, [] { return 1; });
        return bitmap;
    };
    int found = 0;
    for (int radius = 1; radius <= 40 && found < 2; ++radius) {
        const double target = radius + 1;
        // Repeats the reference's r for member 2, with the same order of products and the same
        // rounding to double. The search is for an exact value, so a rearranged formula could find
        // the wrong speed.
        auto rAt = [&](int i, double speed) {
            const double sine = std::sin(static_cast<double>(i * 3.14L * 0.005555555555555556));
            return static_cast<double>(static_cast<long double>(sine) * 1 * radius * static_cast<long double>(speed) /
                                       2.0);
        };
        for (int i = 10; i < 80 && found < 2; ++i) {
            if (static_cast<double>(i * 3.14L * 0.005555555555555556) !=
                static_cast<double>(static_cast<long double>(i) * 3.14 * 0.005555555555555556))
                continue;
            // The speed where point i is first to reach Radius + 1.
            double speed = target * 2 / (std::sin(i * 3.14 / 180) * radius);
            // Starts 64 doubles below the estimate; the loop after it tries 128 neighbours
            // upwards, so the estimate may be off to either side.
            for (int k = 0; k < 64; ++k)
                speed = std::nextafter(speed, 0.0);
            int k = 0;
            for (; k < 128 && rAt(i, speed) != target; ++k)
                speed = std::nextafter(speed, INFINITY);
            // Rounding may skip the target altogether, and then this point is given up. If the
            // step before already reaches the target, step i is not the first drawn point and its
            // change would be harder to see.
            if (k == 128 || rAt(i - 1, speed) >= target)
                continue;
            double below = speed;
            // A single step down may not be enough, because neighbouring speeds can round to the
            // same r.
            while (rAt(i, below) >= target)
                below = std::nextafter(below, 0.0);
            const auto at = picture(radius, speed, true), under = picture(radius, below, true);
            if (CorePixelsOf(*at) == CorePixelsOf(*under))
                continue;  // point i and the next are one pixel
            SCOPED_TRACE(testing::Message() << "radius " << radius << ", point " << i);
            // Both sides of the limit are checked: at the target the drawing must include point i,
            // just below it must leave it out.
            EXPECT_EQ(CorePixelsOf(*picture(radius, speed, false)), CorePixelsOf(*at));
            EXPECT_EQ(CorePixelsOf(*picture(radius, below, false)), CorePixelsOf(*under));
            ++found;
        }
    }
    // Without this the test would pass if the search came up empty.
    EXPECT_EQ(found, 2) << "no speed puts a first point at exactly Radius + 1";
}

TEST(Streamlines, NegativeDensitySwapsTheCirclesForTheSamePicture)
{
    TBitmap plus, minus;
    Blank(plus);
    Blank(minus);
    // The sign of the circle and the density enter r as a product, so -1 turns each circle into
    // its partner. The pen positions are not compared, since the circles are drawn in the opposite
    // order.
    DrawStreamlines(plus, 400, 300, clBlue, 80, 1, StillFlow(), [] { return 1; });
    DrawStreamlines(minus, 400, 300, clBlue, 80, 1, StillFlow(), [] { return -1; });
    EXPECT_EQ(CorePixelsOf(plus), CorePixelsOf(minus));
    EXPECT_FALSE(Painted(plus).empty());
}

TEST(Streamlines, NegativeRadiusDrawsWholeCirclesStartingAtTheCentre)
{
    // At step 0 the sine is 0, so r = 0 and the point falls on the centre itself. It is drawn
    // because 0 is greater than the radius of -1.
    const FlowState f = Flow(-1, 5, 0, 0, 0, 0, 0);
    const Reference ref = ReferenceFamily(nullptr, 400, 300, clBlue, 3, f, "1");
    for (double n : {3.0, 2.0})
        for (int sign : {+1, -1}) {
            const std::vector<Point> c = Circle(ref, n, sign);
            ASSERT_EQ(c.size(), 180u);
            EXPECT_EQ(PixelPoint(c.front().x, c.front().y), PixelPoint(400, 300));
        }
}

TEST(Streamlines, OneLineDrawsNothingReadsNoDensityButSetsThePen)
{
    TBitmap b;
    Blank(b, 100, 100);
    int reads = 0;
    DrawStreamlines(b, 50, 50, clBlue, 1, 1, StillFlow(), [&] {
        ++reads;
        return 1;
    });
    EXPECT_EQ(reads, 0);
    EXPECT_TRUE(Painted(b).empty());
    // The pen is set up even when there is no member to draw, so later drawing on this canvas sees
    // the new colour and style.
    EXPECT_EQ(b.Canvas().Pen.Color, clBlue);
    EXPECT_EQ(b.Canvas().Pen.Style, PenStyle::Dot);
}

TEST(Streamlines, AtALaterTimeTheFamilyFollowsTheDisplacedCentre)
{
    // Moving at (3, -4) per tick, at time 10 the cylinder is at (230, 360).
    const FlowState f = Flow(30, 3, -4, 0, 0, -53.157, 10);
    TBitmap b;
    Blank(b);
    // The centre passed in is the starting one, (200, 400); the drawing adds the displacement of
    // (30, -40) itself.
    DrawStreamlines(b, 200, 400, clBlue, 80, 1, f, [] { return 1; });
    const std::vector<PixelPoint> painted = Painted(b);
    // Must come before the averages below, which divide by the number of painted pixels.
    ASSERT_FALSE(painted.empty());
    double sx = 0, sy = 0;
    for (const PixelPoint& p : painted) {
        sx += p.x();
        sy += p.y();
    }
    // The family is symmetric under a half turn about the centre.
    EXPECT_NEAR(sx / painted.size(), 230, 1.5);
    EXPECT_NEAR(sy / painted.size(), 360, 1.5);
}

// Stepping down by one from N while the member is above 1: a count of 1 or
// less, or one that is not a number, draws nothing and divides by nothing; a
// fraction draws its own members; a count too large to step down from ends.
TEST(Streamlines, EveryCountEndsWithoutDividingByZero)
{
    struct Row {
        float count;
        std::vector<double> members;
    };
    std::vector<double> whole99;
    for (int n = 99; n >= 2; --n)
        whole99.push_back(n);
    // The members are listed by hand because ReferenceFamily cannot end for most of these counts.
    // From 2.5 the list is 2.5 and 1.5; the next value, 0.5, is no longer above 1.
    const Row rows[] = {
        {0.0f, {}},   {-0.0f, {}}, {-3.0f, {}}, {0.5f, {}}, {1.0f, {}}, {std::nanf(""), {}}, {-INFINITY, {}},
        {INFINITY, {}}, {1.5f, {1.5}}, {2.5f, {2.5, 1.5}}, {99.0f, whole99},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.count);
        TBitmap drawn, expected;
        Blank(drawn);
        Blank(expected);
        int reads = 0;
        DrawStreamlines(drawn, 400, 300, clBlue, row.count, 1, StillFlow(), [&] {
            ++reads;
            return 1;
        });
        const Reference ref = ReferenceMembers(&expected, 400, 300, clBlue, row.members, StillFlow(), "1");
        EXPECT_EQ(CorePixelsOf(drawn), CorePixelsOf(expected));
        EXPECT_EQ(drawn.Canvas().PenPos(), expected.Canvas().PenPos());
        EXPECT_EQ(Painted(drawn).empty(), row.members.empty());
        // Written as a negation so that NaN, which fails every ordering comparison, joins the
        // counts of 1 or less. Infinity is above 1, so its reads are not checked.
        if (!(row.count > 1)) {
            EXPECT_EQ(reads, 0) << "no member, no density";
        }
    }
}

TEST(Streamlines, HugeValuesDrawWhatIsVisibleAndReturn)
{
    // The squares of 1e300 overflow a double, so Speed and Accel become infinite, and the products
    // with Time overflow as well. The drawing must cope with infinities and NaN in its points.
    FlowState f = Flow(30, 1e300, -1e300, 1e300, 1e300, 45, 1e10);
    TBitmap b;
    Blank(b, 200, 200);
    DrawStreamlines(b, 100, 100, clBlue, 99, 1, f, [] { return 999; });
    EXPECT_TRUE(Painted(b).empty()) << "the family lies far outside the bitmap";
    // The largest r is 2000000000 * 1 / 2, half the radius, so no point gets outside.
    f = Flow(2000000000, 1, 0, 0, 0, 0, 0);
    DrawStreamlines(b, 100, 100, clBlue, 99, 1, f, [] { return 1; });
    EXPECT_TRUE(Painted(b).empty()) << "every point lies within the huge cylinder";
}

TEST(Streamlines, DensityThatIsNoNumberFailsBeforeAnyPoint)
{
    TBitmap b;
    Blank(b, 200, 200);
    try {
        DrawStreamlines(b, 100, 100, clBlue, 80, 1, StillFlow(), [] { return StrToInt(u"x"); });
        // Reached only if the conversion error is not passed on to the caller.
        FAIL() << "no error";
    } catch (const platform::EConvertError& e) {
        EXPECT_EQ(e.Message(), u"'x' is not a valid integer value");
    }
    EXPECT_TRUE(Painted(b).empty());
    // The pen is set before the density is first read, so it stays dotted after the error.
    EXPECT_EQ(b.Canvas().Pen.Style, PenStyle::Dot);
}

TEST(ImagePen, SetsTheDrawingAreaPenAndSizeInOrder)
{
    platform::TImage image(810, 570);
    TBitmap blank;
    Blank(blank);
    image.AssignPicture(blank);
    SetImagePen(image, 2, 12533939);
    EXPECT_EQ(image.Canvas().Pen.Width, 2);
    EXPECT_EQ(image.Canvas().Pen.Color, 12533939);

    std::vector<PixelSize> seen;
    // Hooked up only now, so that it records the steps of SetImageSize alone. The height is the
    // first size argument, which makes the steps 810 by 400 and then 900 by 400.
    image.OnResize = [&] { seen.push_back({image.Width(), image.Height()}); };
    SetImageSize(image, 400, 900);
    EXPECT_EQ(seen, (std::vector<PixelSize>{{810, 400}, {900, 400}})) << "height first, then width";
    EXPECT_EQ(image.Picture().Width(), 810) << "the picture keeps its size";
}

TEST(DrawingMath, TruncatesTowardZeroAndSaturates)
{
    struct Row {
        platform::Extended in;
        int out;
    };
    // Values beyond the int range stop at its limits and NaN gives 0. The lowest int is written as
    // a difference because 2147483648 does not fit in an int literal.
    const Row rows[] = {{10.9_x, 10}, {-3.7_x, -3}, {102.9_x, 102}, {0.0, 0}, {-0.5, 0},
                        {1e20, 2147483647}, {-1e20, -2147483647 - 1}, {NAN, 0}, {INFINITY, 2147483647}};
    for (const Row& row : rows)
        EXPECT_EQ(Trunc32(row.in), row.out) << static_cast<double>(row.in);
}

TEST(DrawingMath, HalfTurnReads180point0913)
{
    // Because the conversion uses 3.14 for pi, half a turn is slightly more than 180 degrees.
    const double halfTurn = static_cast<double>(RadiansToDegrees(std::acos(-1.0)));
    // pi * 180 / 3.14, with the 64-bit pi and the 64-bit 1/3.14.
    EXPECT_EQ(halfTurn, 180.09129861342763);
    // Set explicitly so that the expected text does not depend on the separator in force before.
    // The text carries 15 significant digits, fewer than the double above.
    platform::SetDecimalSeparator(u'.');
    EXPECT_EQ(platform::FloatToStr(halfTurn), u"180.091298613428");
}

}  // namespace
