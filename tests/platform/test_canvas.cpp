/*
 * Checks what a TCanvas paints on a TBitmap, pixel by pixel, for solid and dotted lines, line
 * masks, ellipses and flood fills. Small cases are written as rows of characters and compared
 * through ToArt; long, large or random ones are compared with slow references computed here:
 * LinePixel beneath NaiveLines and VisibleLine, InsideEllipse beneath InsideInterior, and
 * ReferenceFill. Tests share only constant tables, draw on bitmaps made for each case, and start
 * their random sequences from fixed seeds. The drawing helpers set the pen and brush first, then
 * MoveTo, then LineTo, because MoveTo fixes the start of a line and also restarts the dots.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <climits>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "platform/TBitmap.h"
#include "tests/support/CorePixels.h"

using platform::clBlack;
using platform::clBlue;
using platform::clMaroon;
using platform::clOlive;
using platform::clRed;
using platform::clWhite;
using platform::FillStyle;
using platform::FromPixel;
using platform::PenStyle;
using platform::RGBColor;
using platform::TBitmap;
using platform::TCanvas;
using platform::TColor;
using platform::ToPixel;
using platform::TPen;

namespace {

using Art = std::vector<std::string>;
using i64 = std::int64_t;
using i128 = __int128;

// A point of the tests' own, with the arithmetic the lines below are made with.
struct Point {
    int px = 0, py = 0;
    constexpr Point() = default;
    constexpr Point(int x, int y) : px(x), py(y) {}
    constexpr int x() const { return px; }
    constexpr int y() const { return py; }
    friend constexpr Point operator+(Point a, Point b) { return {a.px + b.px, a.py + b.py}; }
    // The arithmetic is in int, so the difference of points near INT_MIN and INT_MAX would
    // overflow. Code here that meets such points widens each coordinate to i64 before it
    // subtracts.
    friend constexpr Point operator-(Point a, Point b) { return {a.px - b.px, a.py - b.py}; }
    friend constexpr Point operator*(int k, Point a) { return {k * a.px, k * a.py}; }
};

// The bitmap's pixel word at (x, y).
std::uint32_t WordAt(const TBitmap& bitmap, int x, int y)
{
    // Rows follow each other without padding, so in a bitmap 8 wide pixel (3, 2) is word 2 * 8 + 3
    // = 19. The cast makes the product a std::size_t. Nothing checks the range: x and y must lie
    // inside the bitmap.
    return bitmap.Bits()[static_cast<std::size_t>(y) * bitmap.Width() + x];
}

// The bitmap takes the size and pixels of the RGB32 image.
void Load(TBitmap& bitmap, const PixelCopy& image)
{
    bitmap.SetWidth(image.width());
    bitmap.SetHeight(image.height());
    // The pointer is taken only after both sizes are set, since setting a size gives the bitmap
    // other pixels. Whole words are copied, top byte included, which the random mazes need for
    // their walls with another alpha byte.
    std::uint32_t* bits = bitmap.WritableBits();
    for (int y = 0; y < image.height(); ++y)
        std::memcpy(bits + static_cast<std::size_t>(y) * image.width(), image.row(y),
                    static_cast<std::size_t>(image.width()) * 4);
}

constexpr TColor kGreen = RGBColor(0, 160, 0);
// A background that is neither the white of a new bitmap nor the red and blue the tests draw with,
// so a pixel wrongly painted or wrongly reset to white shows.
constexpr TColor kGrey = RGBColor(90, 90, 90);
constexpr TColor kYellow = RGBColor(255, 255, 0);

// Paints a blank bitmap all over in one colour.
void Fill(TBitmap& bitmap, TColor colour)
{
    // The border colour given to FloodFill must be absent from the bitmap for the fill to reach
    // everything, which is why the bitmap has to be blank. The caller's brush is put back
    // afterwards, so only the pixels differ when this returns.
    const TColor brush = bitmap.Canvas().Brush.Color;
    bitmap.Canvas().Brush.Color = colour;
    bitmap.Canvas().FloodFill(0, 0, RGBColor(1, 2, 3), FillStyle::Border);
    bitmap.Canvas().Brush.Color = brush;
}

// Draws a picture given as rows of characters, one per pixel.
std::unique_ptr<TBitmap> FromArt(const Art& art, const std::map<char, TColor>& legend)
{
    // The first row gives the width, so the art needs at least one row and no row may be shorter
    // than the first. A character missing from the legend makes legend.at throw.
    auto bitmap = SizedBitmap(static_cast<int>(art[0].size()), static_cast<int>(art.size()));
    TCanvas& canvas = bitmap->Canvas();
    for (int y = 0; y < bitmap->Height(); ++y)
        for (int x = 0; x < bitmap->Width(); ++x) {
            canvas.Pen.Color = legend.at(art[y][x]);
            canvas.MoveTo(x, y);
            // A line leaves out its end point, so going from x to x + 1 paints the single pixel
            // (x, y).
            canvas.LineTo(x + 1, y);
        }
    // Puts the pen colour and position back to what a new canvas has, so the caller does not
    // inherit the last character's colour.
    canvas.Pen.Color = clBlack;
    canvas.MoveTo(0, 0);
    return bitmap;
}

// The picture as rows of characters; colours missing from the legend show
// as '?'.
Art ToArt(const TBitmap& bitmap, const std::map<TColor, char>& legend)
{
    Art art;
    for (int y = 0; y < bitmap.Height(); ++y) {
        std::string row;
        for (int x = 0; x < bitmap.Width(); ++x) {
            const auto it = legend.find(FromPixel(WordAt(bitmap, x, y)));
            row += it == legend.end() ? '?' : it->second;
        }
        art.push_back(row);
    }
    return art;
}

// The colours of a canvas left at its defaults: a black pen on white pixels.
const std::map<TColor, char> kInk{{clWhite, '.'}, {clBlack, '#'}};

std::vector<TColor> Pixels(const TBitmap& bitmap)
{
    // Pixels are listed row by row, so index i is the pixel (i % width, i / width).
    // OutlineStopsAFloodFill turns an index back into a seed that way.
    std::vector<TColor> pixels;
    for (int y = 0; y < bitmap.Height(); ++y)
        for (int x = 0; x < bitmap.Width(); ++x)
            pixels.push_back(FromPixel(WordAt(bitmap, x, y)));
    return pixels;
}

// ---- Lines ----------------------------------------------------------------

struct Polyline {
    // Becomes part of the test's name once its spaces are replaced, so it must be unique in the
    // table and hold only letters, digits and spaces.
    const char* name;
    std::vector<Point> points;  // MoveTo the first, LineTo the others
    int width;
    Art expected;
};

// The art is 8 by 6, like the bitmap in the test. In "shallow", from (0, 0) to (6, 2), the rounded
// y values for x = 0 to 5 are 0, 0, 1, 1, 1, 2, and (6, 2) stays white; drawn back, (6, 2) is
// painted and (0, 0) is not. A pen of width 2 adds one pixel to the right and below, while width 3
// adds one on every side, so "width 3" begins at x = 0 although the line begins at 1.
const Polyline kLines[] = {
    {"right", {{1, 2}, {6, 2}}, 1, {"........", "........", ".#####..", "........", "........", "........"}},
    {"left", {{6, 2}, {1, 2}}, 1, {"........", "........", "..#####.", "........", "........", "........"}},
    {"down", {{3, 0}, {3, 4}}, 1, {"...#....", "...#....", "...#....", "...#....", "........", "........"}},
    {"up", {{3, 5}, {3, 1}}, 1, {"........", "........", "...#....", "...#....", "...#....", "...#...."}},
    {"shallow", {{0, 0}, {6, 2}}, 1, {"##......", "..###...", ".....#..", "........", "........", "........"}},
    {"shallow back", {{6, 2}, {0, 0}}, 1, {".#......", "..###...", ".....##.", "........", "........", "........"}},
    {"steep", {{1, 0}, {3, 5}}, 1, {".#......", ".#......", "..#.....", "..#.....", "...#....", "........"}},
    {"steep back", {{3, 5}, {1, 0}}, 1, {"........", ".#......", "..#.....", "..#.....", "...#....", "...#...."}},
    {"diagonal", {{0, 5}, {5, 0}}, 1, {"........", "....#...", "...#....", "..#.....", ".#......", "#......."}},
    {"length 0", {{4, 3}, {4, 3}}, 1, {"........", "........", "........", "........", "........", "........"}},
    {"length 1", {{4, 3}, {5, 3}}, 1, {"........", "........", "........", "....#...", "........", "........"}},
    {"corner", {{1, 1}, {5, 1}, {5, 4}}, 1, {"........", ".#####..", ".....#..", ".....#..", "........", "........"}},
    {"width 2", {{1, 2}, {5, 2}}, 2, {"........", "........", ".#####..", ".#####..", "........", "........"}},
    {"width 3", {{1, 2}, {5, 2}}, 3, {"........", "######..", "######..", "######..", "........", "........"}},
    {"width 3 clipped", {{-1, 0}, {-1, 5}}, 3, {"#.......", "#.......", "#.......", "#.......", "#.......", "#......."}},
};

class LineArt : public ::testing::TestWithParam<Polyline> {};

TEST_P(LineArt, PaintsTheBresenhamPixelsWithoutTheEnd)
{
    const Polyline& line = GetParam();
    auto bitmap = SizedBitmap(8, 6);
    TCanvas& canvas = bitmap->Canvas();
    canvas.Pen.Width = line.width;
    canvas.MoveTo(line.points[0].x(), line.points[0].y());
    for (std::size_t i = 1; i < line.points.size(); ++i)
        canvas.LineTo(line.points[i].x(), line.points[i].y());
    EXPECT_EQ(ToArt(*bitmap, kInk), line.expected);
    // The pen rests on the last point even though that pixel was left unpainted; the next LineTo
    // would paint it as its own first pixel. This holds for the line of length 0 too.
    EXPECT_EQ(canvas.PenPos(), (platform::TPoint{line.points.back().x(), line.points.back().y()}));
}

INSTANTIATE_TEST_SUITE_P(Canvas, LineArt, ::testing::ValuesIn(kLines),
                         [](const auto& info) {
                             std::string name = info.param.name;
                             // GoogleTest accepts only letters, digits and underscores in a
                             // parameterised test's name.
                             std::replace(name.begin(), name.end(), ' ', '_');
                             return name;
                         });

TEST(CanvasLine, AxisLinesCoverTheBitmapEdgeToEdge)
{
    struct Axis {
        Point from, to;
        bool vertical;
    };
    // The end points lie one past the last row, 569, and the last column, 809. As the end is not
    // painted, a line to 569 or 809 would leave the edge pixel white.
    for (const Axis& axis : {Axis{{400, 0}, {400, 570}, true}, Axis{{0, 300}, {810, 300}, false}}) {
        auto bitmap = SizedBitmap(810, 570);
        bitmap->Canvas().MoveTo(axis.from.x(), axis.from.y());
        bitmap->Canvas().LineTo(axis.to.x(), axis.to.y());
        int wrong = 0;
        for (int y = 0; y < 570; ++y)
            for (int x = 0; x < 810; ++x) {
                const bool onAxis = axis.vertical ? x == 400 : y == 300;
                // Counts a pixel as wrong both when the line misses it and when black appears off
                // the line. One total at the end replaces up to 461,700 separate failures for each
                // bitmap.
                wrong += (bitmap->Canvas().Pixel(x, y) == clBlack) != onAxis;
            }
        EXPECT_EQ(wrong, 0) << (axis.vertical ? "vertical" : "horizontal");
    }
}

// The line's pixel k, straight from its definition.
Point LinePixel(i64 x0, i64 y0, i64 x1, i64 y1, i64 k)
{
    // The axis with the greater distance advances one pixel a step, x winning a tie, and the other
    // follows at the rounded share k * m / n. From (1, 0) to (3, 5), n is 5 and m is 2, so at k =
    // 2 the offset is (8 + 5) / 10 = 1 and the pixel is (2, 2). With n = 0 this would divide by
    // zero, so callers ask only for 0 <= k < n.
    const i64 dx = x1 - x0, dy = y1 - y0;
    const bool xMajor = (dx < 0 ? -dx : dx) >= (dy < 0 ? -dy : dy);
    const i64 n = xMajor ? (dx < 0 ? -dx : dx) : (dy < 0 ? -dy : dy);
    const i64 m = xMajor ? (dy < 0 ? -dy : dy) : (dx < 0 ? -dx : dx);
    // Adding n before dividing by 2n rounds to the nearest, halves upwards. Both distances are
    // absolute values and the sign is applied later, so a half rounds away from the start in
    // either direction. For ends at the int limits k and m can both approach 2^32, and 2 * k * m
    // would not fit 64 bits.
    const i64 offset = static_cast<i64>((2 * i128(k) * m + n) / (2 * i128(n)));
    const i64 majorStep = (xMajor ? dx : dy) < 0 ? -k : k;
    const i64 minorStep = (xMajor ? dy : dx) < 0 ? -offset : offset;
    const i64 x = xMajor ? x0 + majorStep : x0 + minorStep;
    const i64 y = xMajor ? y0 + minorStep : y0 + majorStep;
    // Clamping lets the result fit an int and leaves room for the stamp arithmetic in NaiveLines.
    // A clamped coordinate is still far outside the small bitmaps drawn on here, so no stray pixel
    // becomes visible.
    return {static_cast<int>(std::clamp<i64>(x, -100000, 100000)),
            static_cast<int>(std::clamp<i64>(y, -100000, 100000))};
}

struct Stroke {
    std::vector<Point> points;
    int width;
    PenStyle style;
};

// Paints a polyline pixel by pixel over its whole length, stamps included.
std::vector<TColor> NaiveLines(int width, int height, const Stroke& stroke)
{
    std::vector<TColor> pixels(static_cast<std::size_t>(width) * height, clWhite);
    // Runs on over all segments of the stroke, including pixels outside the bitmap, because the
    // canvas continues its dots from one LineTo to the next and restarts them only at MoveTo.
    i64 phase = 0;
    for (std::size_t i = 1; i < stroke.points.size(); ++i) {
        const Point a = stroke.points[i - 1], b = stroke.points[i];
        const i64 n = std::max(std::abs(i64(b.x()) - a.x()), std::abs(i64(b.y()) - a.y()));
        for (i64 k = 0; k < n; ++k, ++phase) {
            const Point p = LinePixel(a.x(), a.y(), b.x(), b.y(), k);
            // The pattern repeats every six pixels: phases 0 to 2 take the pen colour, 3 to 5 the
            // brush colour. Red and blue must match the colours that Draw sets.
            const TColor colour = stroke.style == PenStyle::Dot && phase % 6 >= 3 ? clBlue : clRed;
            // Each pixel of the line is stamped as a square. Width 4 covers one pixel before and
            // two after, width 1 the pixel itself. Later stamps overwrite earlier ones, so for
            // wide dotted pens the order along the line decides the colour where stamps overlap.
            for (int sy = p.y() - (stroke.width - 1) / 2; sy <= p.y() + stroke.width / 2; ++sy)
                for (int sx = p.x() - (stroke.width - 1) / 2; sx <= p.x() + stroke.width / 2; ++sx)
                    if (sx >= 0 && sx < width && sy >= 0 && sy < height)
                        pixels[static_cast<std::size_t>(sy) * width + sx] = colour;
        }
    }
    return pixels;
}

void Draw(TBitmap& bitmap, const Stroke& stroke)
{
    TCanvas& canvas = bitmap.Canvas();
    // Same colours as in NaiveLines and VisibleLine. The brush shows only in the gaps of a dotted
    // pen, so a solid stroke must leave no blue.
    canvas.Pen = TPen{clRed, stroke.width, stroke.style};
    canvas.Brush.Color = clBlue;
    canvas.MoveTo(stroke.points[0].x(), stroke.points[0].y());
    for (std::size_t i = 1; i < stroke.points.size(); ++i)
        canvas.LineTo(stroke.points[i].x(), stroke.points[i].y());
}

std::vector<Stroke> FarStrokes()
{
    // The strokes are some thousands of pixels long: mostly outside the 64 by 48 bitmap, yet short
    // enough for NaiveLines to walk. In the last of the fixed ones, 4003 pixels pass before x = 0.
    // As 4003 % 6 = 1, the second segment starts at phase 1 with two red pixels and then three
    // blue, so skipping the hidden part must still advance the dots.
    std::vector<Stroke> strokes = {
        {{{-5000, 20}, {5000, 21}}, 1, PenStyle::Solid},
        {{{5000, -4999}, {-4990, 5000}}, 1, PenStyle::Solid},
        {{{30, -5000}, {31, 5000}}, 1, PenStyle::Dot},
        {{{-4000, -3000}, {4000, 3003}}, 1, PenStyle::Dot},
        {{{-1, -5000}, {-1, 5000}}, 3, PenStyle::Solid},
        {{{64, 5000}, {63, -5000}}, 2, PenStyle::Solid},
        {{{-5000, 49}, {5000, 48}}, 4, PenStyle::Dot},
        {{{4999, 47}, {-5000, -1}}, 3, PenStyle::Dot},
        {{{-3000, 3000}, {3000, -3000}, {-2000, -2000}, {2000, 2080}}, 1, PenStyle::Dot},
        {{{-4003, 10}, {0, 10}, {40, 30}}, 1, PenStyle::Dot},
    };
    // Lines through points in and around the bitmap from far outside it.
    std::uint32_t seed = 12345;
    auto next = [&seed](int range) {
        // A linear congruential generator whose unsigned arithmetic wraps modulo 2^32. Its low
        // bits repeat after short periods, so the shift drops eight of them before the remainder
        // is taken.
        seed = seed * 1103515245u + 12345u;
        return static_cast<int>((seed >> 8) % static_cast<std::uint32_t>(range));
    };
    for (int i = 0; i < 200; ++i) {
        const Point through(next(80) - 8, next(64) - 8);
        const Point far(next(10001) - 5000, next(10001) - 5000);
        // Mirrors the far point through the near one and moves it by up to 3 each way, so the
        // middle of the line stays close to the chosen point. With through (10, 10) and far (1000,
        // -500) the other end is (-980, 520), give or take 3.
        const Point other = 2 * through - far + Point(next(7) - 3, next(7) - 3);
        // One stroke in three is dotted while the width cycles through 1 to 4. The periods 3 and 4
        // share no factor, so each width is drawn both solid and dotted.
        const PenStyle style = i % 3 == 0 ? PenStyle::Dot : PenStyle::Solid;
        strokes.push_back({{far, other}, 1 + i % 4, style});
    }
    return strokes;
}

TEST(CanvasLine, ClippedLinesPaintWhatTheWholeLinePaintsInside)
{
    int index = 0;
    for (const Stroke& stroke : FarStrokes()) {
        auto bitmap = SizedBitmap(64, 48);
        Draw(*bitmap, stroke);
        const std::vector<TColor> expected = NaiveLines(64, 48, stroke);
        ASSERT_EQ(Pixels(*bitmap), expected) << "stroke " << index;
        ++index;
    }
}

// Polylines of one-pixel pens wholly inside the bitmap, of every slope and of
// lengths from 1 up, solid and dotted, the dots running on across segments.
TEST(CanvasLine, LinesInsidePaintThePixelsOfTheDefinition)
{
    std::uint32_t seed = 777;
    auto next = [&seed](int range) {
        seed = seed * 1103515245u + 12345u;
        return static_cast<int>((seed >> 8) % static_cast<std::uint32_t>(range));
    };
    for (int i = 0; i < 300; ++i) {
        Stroke stroke{{}, 1, i % 2 ? PenStyle::Dot : PenStyle::Solid};
        const int points = 2 + next(8);
        // Short steps mostly, as a circle's points are; now and then a long one.
        Point at(next(64), next(48));
        stroke.points.push_back(at);
        for (int k = 1; k < points; ++k) {
            const int reach = next(4) == 0 ? 60 : 4;
            // The step is between -reach and reach, and the clamp keeps the point inside the 64 by
            // 48 bitmap. Two equal points in a row are possible; such a segment paints nothing and
            // must not advance the dots.
            at = Point(std::clamp(at.x() + next(2 * reach + 1) - reach, 0, 63),
                        std::clamp(at.y() + next(2 * reach + 1) - reach, 0, 47));
            stroke.points.push_back(at);
        }
        auto bitmap = SizedBitmap(64, 48);
        Draw(*bitmap, stroke);
        ASSERT_EQ(Pixels(*bitmap), NaiveLines(64, 48, stroke)) << "polyline " << i;
    }
}

// A mask gathers the pixels of one-pixel lines to paint them later at once:
// its lines are the canvas's, far ends, sizes that are no multiple of the
// mask's words and all, a line taken out leaves the others' pixels, and
// painting it paints the pen colour on exactly its pixels over whatever was
// there.
TEST(PixelMask, LinesAreTheCanvasLinesAndPaintAsThem)
{
    std::vector<Stroke> strokes = FarStrokes();
    std::uint32_t seed = 4242;
    auto next = [&seed](int range) {
        seed = seed * 1103515245u + 12345u;
        return static_cast<int>((seed >> 8) % static_cast<std::uint32_t>(range));
    };
    for (int i = 0; i < 100; ++i) {
        Stroke stroke{{Point(next(70), next(130))}, 1, PenStyle::Solid};
        for (int k = 0; k < 4; ++k)
            stroke.points.push_back(Point(next(70), next(130)));
        strokes.push_back(stroke);
    }
    // Add takes only the two ends of a line, with no width or style. The strokes are therefore
    // reduced to thin solid ones, or NaiveLines would expect stamps and gaps that a mask does not
    // hold.
    for (Stroke& stroke : strokes) {
        stroke.width = 1;
        stroke.style = PenStyle::Solid;
    }
    for (const std::pair<int, int>& size : {std::pair{64, 48}, std::pair{70, 130}, std::pair{129, 3}}) {
        const int width = size.first, height = size.second;
        SCOPED_TRACE(testing::Message() << width << "x" << height);
        // Renders the mask in the red and white that NaiveLines uses, so both can be compared as
        // whole vectors.
        const auto inMask = [&](const platform::PixelMask& mask) {
            std::vector<TColor> pixels;
            for (int y = 0; y < height; ++y)
                for (int x = 0; x < width; ++x)
                    pixels.push_back(mask.Test(x, y) ? clRed : clWhite);
            return pixels;
        };
        const auto add = [](platform::PixelMask& mask, const Stroke& stroke, bool remove = false) {
            for (std::size_t i = 1; i < stroke.points.size(); ++i) {
                const Point a = stroke.points[i - 1], b = stroke.points[i];
                if (remove)
                    mask.Remove(a.x(), a.y(), b.x(), b.y());
                else
                    mask.Add(a.x(), a.y(), b.x(), b.y());
            }
        };
        // Each stroke alone; then a stroke over another, taken out again.
        for (std::size_t index = 0; index < strokes.size(); ++index) {
            SCOPED_TRACE(testing::Message() << "stroke " << index);
            const Stroke& stroke = strokes[index];
            // There are 310 strokes, 210 from FarStrokes and 100 more. The index of the partner
            // differs from the stroke's own by 6 * index + 3, an odd number, which is never a
            // multiple of 310, so a stroke is never paired with itself.
            const Stroke& other = strokes[(index * 7 + 3) % strokes.size()];
            platform::PixelMask mask;
            mask.Reset(width, height);
            add(mask, stroke);
            const std::vector<TColor> lines = NaiveLines(width, height, stroke);
            ASSERT_EQ(inMask(mask), lines);
            add(mask, other);
            // Pixels that both strokes cover must survive the removal, so merely clearing the bits
            // along the removed line would fail the next comparison.
            add(mask, other, true);
            ASSERT_EQ(inMask(mask), lines);

            auto bitmap = SizedBitmap(width, height);
            Fill(*bitmap, kGrey);
            // The width and style are set to values that would change the result if PaintMask used
            // them; the expectation below takes only the colour from the pen.
            bitmap->Canvas().Pen = TPen{clRed, 3, PenStyle::Dot};
            bitmap->Canvas().PaintMask(mask);
            std::vector<TColor> painted = Pixels(*bitmap);
            for (std::size_t p = 0; p < lines.size(); ++p)
                ASSERT_EQ(painted[p], lines[p] == clRed ? clRed : kGrey) << "pixel " << p;
        }
    }
}

// A hole leaves the pixels whose centres lie within its radius as they were:
// here two rows and a column through a hole of 2.2 about (6, 4); a hole off
// the picture, or of negative radius, leaves none.
TEST(CanvasPaintMask, LeavesTheHoleAsItWas)
{
    platform::PixelMask mask;
    mask.Reset(12, 8);
    // Lines stop before their end, so 12 and 8, one past the last column and row, make these two
    // rows and the column run from edge to edge.
    mask.Add(0, 2, 12, 2);
    mask.Add(0, 5, 12, 5);
    mask.Add(6, 0, 6, 8);
    auto bitmap = SizedBitmap(12, 8);
    bitmap->Canvas().Pen.Color = clBlack;
    // The hole's distances are measured to whole pixel coordinates, unlike the ellipses, whose
    // pixel centres lie at the halves. Pixel (6, 2) is 2 from (6, 4) and is left, while (5, 2) is
    // the square root of 5 away, about 2.24, and is painted. For the same reason row 5 loses x = 5
    // to 7 but keeps 4 and 8.
    bitmap->Canvas().PaintMask(mask, {6, 4, 2.2});
    const Art expected{
        "......#.....",
        "......#.....",
        "######.#####",
        "............",
        "............",
        "#####...####",
        "............",
        "......#.....",
    };
    EXPECT_EQ(ToArt(*bitmap, kInk), expected);

    // A default hole must act as no hole at all. The second one's centre has a y of 3e9, which
    // does not fit an int, so its coordinates cannot simply be converted.
    for (const platform::MaskHole hole : {platform::MaskHole{}, platform::MaskHole{-2e9, 3e9, 5},
                                          platform::MaskHole{6, 4, -1}}) {
        auto whole = SizedBitmap(12, 8);
        whole->Canvas().Pen.Color = clBlack;
        whole->Canvas().PaintMask(mask, hole);
        const Art all{
            "......#.....", "......#.....", "############", "......#.....",
            "......#.....", "############", "......#.....", "......#.....",
        };
        EXPECT_EQ(ToArt(*whole, kInk), all);
    }
    // A hole larger than the picture leaves all of it.
    auto none = SizedBitmap(12, 8);
    none->Canvas().Pen.Color = clBlack;
    // The square of 1e300 exceeds the largest double, so a comparison of squared distances has
    // infinity on one side here and must still leave every pixel out.
    none->Canvas().PaintMask(mask, {6, 4, 1e300});
    EXPECT_EQ(ToArt(*none, kInk), Art(8, std::string(12, '.')));
}

TEST(CanvasLine, FarEndpointsPaintOnlyTheVisibleRow)
{
    auto bitmap = SizedBitmap(64, 48);
    bitmap->Canvas().MoveTo(0, 5);
    bitmap->Canvas().LineTo(2000000000, 5);
    Art expected(48, std::string(64, '.'));
    expected[5] = std::string(64, '#');
    EXPECT_EQ(ToArt(*bitmap, kInk), expected);
    // Only the painting is clipped. The pen keeps the real end point, from which a following line
    // has to start.
    EXPECT_EQ(bitmap->Canvas().PenPos(), (platform::TPoint{2000000000, 5}));
}

// For width 1 pens: evaluates the line only at the visible major coordinates.
std::vector<TColor> VisibleLine(int width, int height, Point a, Point b, PenStyle style)
{
    std::vector<TColor> pixels(static_cast<std::size_t>(width) * height, clWhite);
    const i64 dx = i64(b.x()) - a.x(), dy = i64(b.y()) - a.y();
    const bool xMajor = std::abs(dx) >= std::abs(dy);
    const i64 n = xMajor ? std::abs(dx) : std::abs(dy);
    const i64 start = xMajor ? a.x() : a.y();
    const i64 sign = (xMajor ? dx : dy) < 0 ? -1 : 1;
    // Visits at most as many steps as the bitmap is wide or high, since a line between the int
    // limits has about 2^32 pixels, too many for NaiveLines.
    for (i64 major = 0; major < (xMajor ? width : height); ++major) {
        // Turns a visible coordinate back into the step at which the line reaches it. From
        // (INT_MAX, 40) to (INT_MIN, 41), x = 0 is reached at step 2147483647. The offset there
        // still rounds to 0, which gives y = 40, and 2147483647 % 6 = 1 makes the pixel red in the
        // dotted case. With a single segment the step is also the dot phase.
        const i64 k = (major - start) * sign;
        if (k < 0 || k >= n)
            continue;
        const Point p = LinePixel(a.x(), a.y(), b.x(), b.y(), k);
        if (p.x() >= 0 && p.x() < width && p.y() >= 0 && p.y() < height)
            pixels[static_cast<std::size_t>(p.y()) * width + p.x()] =
                style == PenStyle::Dot && k % 6 >= 3 ? clBlue : clRed;
    }
    return pixels;
}

TEST(CanvasLine, EndpointsAtTheIntegerLimits)
{
    const std::pair<Point, Point> lines[] = {
        {{INT_MIN, INT_MIN}, {INT_MAX, INT_MAX}},
        {{INT_MAX, INT_MAX}, {INT_MIN, INT_MIN}},
        {{INT_MIN, 5}, {INT_MAX, 5}},
        {{INT_MAX, 40}, {INT_MIN, 41}},
        {{INT_MIN, 7}, {INT_MAX, 30}},
        {{INT_MAX, -3}, {INT_MIN, 40}},
        {{-2000000000, INT_MIN}, {2000000000, INT_MAX}},
        {{5, INT_MAX}, {60, INT_MIN}},
        {{INT_MIN, INT_MIN + 1}, {INT_MAX, INT_MAX - 1}},
    };
    for (const PenStyle style : {PenStyle::Solid, PenStyle::Dot})
        for (const auto& [a, b] : lines) {
            auto bitmap = SizedBitmap(64, 48);
            Draw(*bitmap, {{a, b}, 1, style});
            const std::vector<TColor> expected = VisibleLine(64, 48, a, b, style);
            // Without a visible red pixel a canvas that painted nothing would pass, so every pair
            // of ends must cross the bitmap.
            ASSERT_NE(std::count(expected.begin(), expected.end(), clRed), 0);
            EXPECT_EQ(Pixels(*bitmap), expected)
                << a.x() << ',' << a.y() << " -> " << b.x() << ',' << b.y();
        }
}

TEST(CanvasLine, WidePenAtTheIntegerLimitsPaintsTheVisibleBand)
{
    auto bitmap = SizedBitmap(64, 48);
    Draw(*bitmap, {{{INT_MAX, 10}, {INT_MIN, 10}}, 5, PenStyle::Solid});
    Art expected(48, std::string(64, '.'));
    // Width 5 reaches two pixels to each side of row 10, hence rows 8 to 12.
    for (int y = 8; y <= 12; ++y)
        expected[y] = std::string(64, '#');
    EXPECT_EQ(ToArt(*bitmap, {{clWhite, '.'}, {clRed, '#'}}), expected);
}

// A copy of the bitmap taken between two lines keeps its pixels; the next
// line must not reach it, also when the line is drawn in an Exclusive scope
// opened after the copy was taken.
TEST(CanvasLine, ACopyTakenBetweenLinesKeepsItsPixels)
{
    for (const bool exclusive : {false, true}) {
        auto bitmap = SizedBitmap(16, 8);
        TCanvas& canvas = bitmap->Canvas();
        canvas.MoveTo(0, 1);
        canvas.LineTo(10, 1);
        TBitmap copied;
        copied.Assign(*bitmap);
        const PixelCopy before = CorePixelsOf(copied);
        {
            // Held in an optional so that the scope is opened only on the second pass. It closes
            // at the end of this block, before the pixels are read.
            std::optional<TCanvas::Exclusive> scope;
            if (exclusive)
                scope.emplace(canvas);
            canvas.MoveTo(0, 3);
            canvas.LineTo(10, 3);
            canvas.LineTo(10, 6);
        }
        EXPECT_EQ(CorePixelsOf(copied), before) << (exclusive ? "in an Exclusive scope" : "");
        EXPECT_EQ(canvas.Pixel(5, 3), clBlack);
        // The second LineTo goes down from (10, 3) to (10, 6) without painting its end, so (10, 5)
        // is the last pixel of the polyline.
        EXPECT_EQ(canvas.Pixel(10, 5), clBlack);
    }
}

// ---- Dotted pen -----------------------------------------------------------

const std::map<TColor, char> kDots{{clWhite, '.'}, {clRed, 'r'}, {clBlue, 'b'}};

TEST(CanvasDots, GapsTakeTheBrushColour)
{
    auto bitmap = SizedBitmap(16, 3);
    Draw(*bitmap, {{{0, 1}, {14, 1}}, 1, PenStyle::Dot});
    EXPECT_EQ(ToArt(*bitmap, kDots), (Art{"................", "rrrbbbrrrbbbrr..", "................"}));
}

TEST(CanvasDots, PatternRunsOnAcrossShortSegments)
{
    auto bitmap = SizedBitmap(16, 3);
    TCanvas& canvas = bitmap->Canvas();
    canvas.Pen = TPen{clRed, 1, PenStyle::Dot};
    canvas.Brush.Color = clBlue;
    canvas.MoveTo(0, 1);
    // Fourteen lines of one pixel each must look like the single line of the test above. If the
    // dots restarted at each LineTo, every pixel would be red.
    for (int x = 1; x <= 14; ++x)
        canvas.LineTo(x, 1);
    EXPECT_EQ(ToArt(*bitmap, kDots), (Art{"................", "rrrbbbrrrbbbrr..", "................"}));
}

TEST(CanvasDots, PatternRunsOnAroundCornersAndRestartsAtMoveTo)
{
    auto bitmap = SizedBitmap(12, 4);
    TCanvas& canvas = bitmap->Canvas();
    canvas.Pen = TPen{clRed, 1, PenStyle::Dot};
    canvas.Brush.Color = clBlue;
    canvas.MoveTo(0, 0);
    canvas.LineTo(2, 0);
    canvas.LineTo(2, 2);
    canvas.LineTo(6, 2);
    canvas.MoveTo(4, 3);
    canvas.LineTo(11, 3);
    // The first polyline paints eight pixels in phases 0 to 7: three red as far as (2, 0), blue at
    // (2, 1), (2, 2) and (3, 2), then red at (4, 2) and (5, 2). A corner counts once, as the end
    // of one segment is the start of the next. After MoveTo the pattern begins again with three
    // red pixels at (4, 3).
    EXPECT_EQ(ToArt(*bitmap, kDots), (Art{"rrr.........", "..b.........", "..bbrr......", "....rrrbbbr."}));
}

TEST(CanvasDots, DotsLieOnTheSolidLine)
{
    auto solid = SizedBitmap(20, 14);
    auto dotted = SizedBitmap(20, 14);
    Draw(*solid, {{{1, 1}, {18, 12}, {3, 13}}, 1, PenStyle::Solid});
    Draw(*dotted, {{{1, 1}, {18, 12}, {3, 13}}, 1, PenStyle::Dot});
    const std::vector<TColor> a = Pixels(*solid), b = Pixels(*dotted);
    for (std::size_t i = 0; i < a.size(); ++i)
        EXPECT_EQ(a[i] == clWhite, b[i] == clWhite) << "pixel " << i;
    // The loop only compares white with not white, which an all-red line would pass too. These
    // counts make sure that both colours really occur.
    EXPECT_GT(std::count(b.begin(), b.end(), clRed), 10);
    EXPECT_GT(std::count(b.begin(), b.end(), clBlue), 10);
}

// ---- Ellipses -------------------------------------------------------------

const std::map<TColor, char> kShape{{clWhite, '.'}, {clRed, '#'}, {clBlue, 'o'}};

struct Corners {
    int x1, y1, x2, y2;
};

void Shape(TCanvas& canvas, int width = 1)
{
    canvas.Pen = TPen{clRed, width, PenStyle::Solid};
    canvas.Brush.Color = clBlue;
}

TEST(CanvasEllipse, SmallEllipseOutlineAndInterior)
{
    // The rectangle leaves out its right and lower edges: (1, 1) to (8, 6) covers columns 1 to 7
    // and rows 1 to 5. The same picture is expected whichever two opposite corners are given, and
    // in either order.
    const Art expected{".........", "..#####..", ".#ooooo#.", ".#ooooo#.", ".#ooooo#.", "..#####..", "........."};
    for (const Corners& c : {Corners{1, 1, 8, 6}, Corners{8, 6, 1, 1}, Corners{1, 6, 8, 1}}) {
        auto bitmap = SizedBitmap(9, 7);
        Shape(bitmap->Canvas());
        bitmap->Canvas().Ellipse(c.x1, c.y1, c.x2, c.y2);
        EXPECT_EQ(ToArt(*bitmap, kShape), expected) << c.x1 << ',' << c.y1 << ',' << c.x2 << ',' << c.y2;
    }
}

TEST(CanvasEllipse, EmptyRectanglePaintsNothing)
{
    for (const Corners& c : {Corners{1, 1, 1, 6}, Corners{1, 3, 8, 3}, Corners{4, 4, 4, 4}}) {
        auto bitmap = SizedBitmap(9, 7);
        Shape(bitmap->Canvas());
        bitmap->Canvas().Ellipse(c.x1, c.y1, c.x2, c.y2);
        EXPECT_EQ(ToArt(*bitmap, kShape), Art(7, std::string(9, '.')));
    }
}

// Whether pixel (px, py) has its centre inside or on the ellipse inscribed in
// [x1, x2) x [y1, y2), in exact integer arithmetic.
bool InsideEllipse(i64 x1, i64 y1, i64 x2, i64 y2, i64 px, i64 py)
{
    if (x2 <= x1 || y2 <= y1)
        return false;
    const i128 w = x2 - x1, h = y2 - y1;
    // Coordinates are doubled so that pixel centres and the ellipse's centre remain whole numbers,
    // and the ellipse equation is multiplied out to avoid division. For (1, 1) to (8, 6), w is 7
    // and h is 5. Pixel (1, 2) has u = -6 and v = -2, so 900 + 196 = 1096 is within 1225 and it is
    // inside; pixel (1, 1) has v = -4 and gives 1684, outside. With sides of two million the
    // products pass 64 bits, hence i128.
    const i128 u = 2 * i128(px) + 1 - (x1 + x2), v = 2 * i128(py) + 1 - (y1 + y2);
    return u * u * h * h + v * v * w * w <= w * w * h * h;
}

bool InsideInterior(i64 x1, i64 y1, i64 x2, i64 y2, i64 px, i64 py)
{
    // A pixel is interior only if its four direct neighbours are inside as well. Every step from
    // the interior therefore lands on a pixel of the ellipse, and no path of such steps gets out
    // without touching the outline. That is what lets the outline stop a four-way flood fill.
    return InsideEllipse(x1, y1, x2, y2, px, py) && InsideEllipse(x1, y1, x2, y2, px - 1, py) &&
           InsideEllipse(x1, y1, x2, y2, px + 1, py) && InsideEllipse(x1, y1, x2, y2, px, py - 1) &&
           InsideEllipse(x1, y1, x2, y2, px, py + 1);
}

struct Oval {
    int x1, y1, x2, y2, width;
};

const Oval kOvals[] = {
    {10, 10, 40, 40, 1}, {10, 10, 40, 40, 2}, {10, 10, 40, 40, 3}, {10, 10, 41, 40, 4},
    {5, 20, 55, 27, 1},  {5, 20, 55, 27, 3},  {30, 3, 33, 45, 1},  {30, 3, 34, 45, 2},
    {20, 20, 22, 22, 1}, {20, 20, 23, 21, 1}, {20, 20, 21, 21, 1}, {7, 9, 50, 44, 5},
    {12, 5, 49, 44, 6},  {25, 25, 30, 32, 3}, {-20, -30, 30, 25, 1}, {-20, -30, 30, 25, 3},
};

class EllipseShape : public ::testing::TestWithParam<Oval> {};

// Outline = the grown ellipse minus the interior of the shrunk one.
TEST_P(EllipseShape, PaintsTheGrownEllipseWithTheShrunkInteriorInBrush)
{
    const Oval o = GetParam();
    auto bitmap = SizedBitmap(60, 50);
    Shape(bitmap->Canvas(), o.width);
    bitmap->Canvas().Ellipse(o.x1, o.y1, o.x2, o.y2);
    // A pen of width 1 neither grows nor shrinks the rectangle. An even width puts its extra pixel
    // on the inner side: width 4 grows by 1 and shrinks by 2, so (10, 10) to (41, 40) is painted
    // from (9, 9) to (42, 41) with the interior taken from (12, 12) to (39, 38).
    const int grow = (o.width - 1) / 2, shrink = o.width - 1 - grow;
    for (int y = 0; y < 50; ++y)
        for (int x = 0; x < 60; ++x) {
            const bool painted = InsideEllipse(o.x1 - grow, o.y1 - grow, o.x2 + grow, o.y2 + grow, x, y);
            const bool interior = InsideInterior(o.x1 + shrink, o.y1 + shrink, o.x2 - shrink, o.y2 - shrink, x, y);
            // The interior is asked first because its pixels lie within the grown ellipse too and
            // would otherwise be expected in red.
            const TColor expected = interior ? clBlue : painted ? clRed : clWhite;
            ASSERT_EQ(bitmap->Canvas().Pixel(x, y), expected) << "pixel " << x << ',' << y;
        }
}

// Filling from outside must not reach the interior, and from inside must not
// reach the outside.
TEST_P(EllipseShape, OutlineStopsAFloodFill)
{
    const Oval o = GetParam();
    auto bitmap = SizedBitmap(60, 50);
    // Grey separates the surroundings from the blue interior and the red outline, so the expected
    // result of each fill can be read from the colours drawn before it.
    Fill(*bitmap, kGrey);
    TCanvas& canvas = bitmap->Canvas();
    Shape(canvas, o.width);
    canvas.Ellipse(o.x1, o.y1, o.x2, o.y2);
    const std::vector<TColor> drawn = Pixels(*bitmap);

    canvas.Brush.Color = kGreen;
    // The lower right corner lies outside every oval in the table, so it is a valid seed for the
    // surroundings each time.
    canvas.FloodFill(59, 49, clRed, FillStyle::Border);
    const std::vector<TColor> outside = Pixels(*bitmap);
    for (std::size_t i = 0; i < drawn.size(); ++i)
        ASSERT_EQ(outside[i], drawn[i] == kGrey ? kGreen : drawn[i]) << "pixel " << i;

    // Takes the first blue pixel in row order as the seed, not the geometric centre, which may lie
    // off the bitmap or on the outline.
    const auto centre = std::find(drawn.begin(), drawn.end(), clBlue);
    if (centre == drawn.end())
        return;  // an ellipse too thin to have an interior
    const int seed = static_cast<int>(centre - drawn.begin());
    canvas.Brush.Color = kYellow;
    canvas.FloodFill(seed % 60, seed / 60, clRed, FillStyle::Border);
    const std::vector<TColor> inside = Pixels(*bitmap);
    for (std::size_t i = 0; i < drawn.size(); ++i)
        ASSERT_EQ(inside[i], drawn[i] == clBlue ? kYellow : outside[i]) << "pixel " << i;
}

INSTANTIATE_TEST_SUITE_P(Canvas, EllipseShape, ::testing::ValuesIn(kOvals));

TEST(CanvasEllipse, InteriorCoversWhatWasDrawnBefore)
{
    auto bitmap = SizedBitmap(40, 30);
    TCanvas& canvas = bitmap->Canvas();
    canvas.Pen.Width = 3;
    for (int x = -30; x < 70; x += 4) {
        canvas.MoveTo(x, 0);
        canvas.LineTo(x + 30, 30);
    }
    canvas.Pen = TPen{clRed, 1, PenStyle::Solid};
    canvas.Ellipse(5, 4, 35, 26);
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 40; ++x)
            if (InsideEllipse(5, 4, 35, 26, x, y)) {
                ASSERT_NE(canvas.Pixel(x, y), clBlack) << x << ',' << y;
            }
    // The brush is still the default white, so the centre must be white again whatever line ran
    // through it.
    EXPECT_EQ(canvas.Pixel(20, 15), clWhite);
}

// The way the program draws a cylinder: outline and interior in one colour,
// then a flood fill from the centre.
TEST(CanvasEllipse, CylinderLeavesNoOldColourInside)
{
    for (const int width : {1, 3})
        for (const int radius : {2, 3, 4, 7, 20, 29}) {
            auto bitmap = SizedBitmap(70, 64);
            TCanvas& canvas = bitmap->Canvas();
            canvas.Pen.Width = 2;
            for (int y = -60; y < 64; y += 5) {
                canvas.MoveTo(0, y);
                canvas.LineTo(70, y + 60);
            }
            const std::vector<TColor> before = Pixels(*bitmap);
            const int cx = 33, cy = 31;
            canvas.Pen = TPen{clMaroon, width, PenStyle::Solid};
            canvas.Brush.Color = clMaroon;
            canvas.Ellipse(cx - radius, cy - radius, cx + radius, cy + radius);
            EXPECT_EQ(canvas.Pixel(cx, cy), clMaroon);
            // The centre already has the border colour, as checked just above, so this fill has
            // nothing to do and must leave the picture alone.
            canvas.FloodFill(cx, cy, clMaroon, FillStyle::Border);
            const int grow = (width - 1) / 2;
            for (int y = 0; y < 64; ++y)
                for (int x = 0; x < 70; ++x) {
                    const bool inside = InsideEllipse(cx - radius, cy - radius, cx + radius, cy + radius, x, y);
                    const bool touched = InsideEllipse(cx - radius - grow, cy - radius - grow, cx + radius + grow,
                                                       cy + radius + grow, x, y);
                    const TColor expected = inside ? clMaroon : before[static_cast<std::size_t>(y) * 70 + x];
                    // Pixels between the ellipse and its grown form may belong to the outline of a
                    // wide pen and are not checked. With width 1 nothing is grown, so every pixel
                    // is compared.
                    if (inside || !touched) {
                        ASSERT_EQ(canvas.Pixel(x, y), expected)
                            << "radius " << radius << " width " << width << " pixel " << x << ',' << y;
                    }
                }
        }
}

TEST(CanvasEllipse, HugeEllipsePaintsOnlyItsVisiblePart)
{
    struct Huge {
        i64 cx, cy, r;
    };
    // Top of the outline crossing the bitmap; a side crossing it; a corner
    // region; the bitmap wholly inside.
    for (const Huge& h : {Huge{32, 1000010, 1000000}, Huge{-999970, 24, 1000000},
                          Huge{-707090, -707090, 1000000}, Huge{30, 20, 1000000}}) {
        auto bitmap = SizedBitmap(64, 48);
        Shape(bitmap->Canvas());
        bitmap->Canvas().Ellipse(static_cast<int>(h.cx - h.r), static_cast<int>(h.cy - h.r),
                                 static_cast<int>(h.cx + h.r), static_cast<int>(h.cy + h.r));
        const i64 x1 = h.cx - h.r, y1 = h.cy - h.r, x2 = h.cx + h.r, y2 = h.cy + h.r;
        int pen = 0;
        for (int y = 0; y < 48; ++y)
            for (int x = 0; x < 64; ++x) {
                const TColor expected = InsideInterior(x1, y1, x2, y2, x, y) ? clBlue
                                        : InsideEllipse(x1, y1, x2, y2, x, y) ? clRed
                                                                              : clWhite;
                pen += expected == clRed;
                ASSERT_EQ(bitmap->Canvas().Pixel(x, y), expected) << h.cx << ',' << h.cy << " pixel " << x << ',' << y;
            }
        // Only the last case, the one with cx = 30, has the bitmap wholly inside the ellipse and
        // so no outline in view. In the others the count proves that the outline does cross it: in
        // the first the top lies at 1000010 - 1000000, which is y = 10.
        EXPECT_EQ(pen > 0, h.cx != 30) << "outline crosses the bitmap";
    }
}

TEST(CanvasEllipse, RectanglesAtTheIntegerLimits)
{
    auto whole = SizedBitmap(64, 48);
    Shape(whole->Canvas());
    whole->Canvas().Ellipse(INT_MIN, INT_MIN, INT_MAX, INT_MAX);
    EXPECT_EQ(ToArt(*whole, kShape), Art(48, std::string(64, 'o')));

    auto band = SizedBitmap(64, 48);
    Shape(band->Canvas());
    // The x corners are swapped and their distance does not fit an int. Within the bitmap so wide
    // an ellipse is practically a straight band over rows 0 to 9. Rows 0 and 9 have a neighbour
    // outside and are outline; rows 1 to 8 are interior.
    band->Canvas().Ellipse(INT_MAX, 0, INT_MIN, 10);
    Art expected(48, std::string(64, '.'));
    expected[0] = expected[9] = std::string(64, '#');
    for (int y = 1; y <= 8; ++y)
        expected[y] = std::string(64, 'o');
    EXPECT_EQ(ToArt(*band, kShape), expected);

    auto away = SizedBitmap(64, 48);
    Shape(away->Canvas());
    // Both ellipses lie wholly off the picture, against the int limits. A coordinate that wrapped
    // round while being widened or centred could bring them back into view.
    away->Canvas().Ellipse(INT_MIN, INT_MIN, INT_MIN + 1000, INT_MAX);
    away->Canvas().Ellipse(INT_MAX - 5, INT_MIN, INT_MAX, INT_MIN + 7);
    EXPECT_EQ(ToArt(*away, kShape), Art(48, std::string(64, '.')));
}

// ---- Flood fill -----------------------------------------------------------

const std::map<char, TColor> kMazeColours{{'#', clBlack}, {'.', clWhite}, {'o', clBlue}};
const std::map<TColor, char> kMazeChars{{clBlack, '#'}, {clWhite, '.'}, {clBlue, 'o'}, {clRed, 'r'}};

// Two pockets, at the right end of row 1 and the left end of row 9, are cut off from the
// corridors, so they show a fill that leaks. The 'o' in row 7 is not the border colour and is
// filled like a white pixel.
const Art kMaze{
    "############",
    "#....#...#..",
    "#.##.#.#.###",
    "#.#..#.#...#",
    "#.#.##.#####",
    "#.#....#...#",
    "#.######.#.#",
    "#...o.#..#.#",
    "###.#.####.#",
    "..#........#",
    "############",
};

struct FillCase {
    const char* name;
    Art picture;
    Point seed;
    TColor brush;
    Art expected;
};

// In "region partly of the brush colour" the white pixels at the lower left can be reached only
// through blue ones, so a fill that took the brush colour for work already done would stop short.
// In "open outline" the gap at (3, 1) lets the fill out to the surroundings. A seed on the border
// changes nothing.
const FillCase kFills[] = {
    {"maze, brush is the border",
     kMaze,
     {1, 1},
     clBlack,
     {"############", "##########..", "############", "############", "############", "############",
      "############", "############", "############", "..##########", "############"}},
    {"maze, other brush",
     kMaze,
     {8, 3},
     clRed,
     {"############", "#rrrr#rrr#..", "#r##r#r#r###", "#r#rr#r#rrr#", "#r#r##r#####", "#r#rrrr#rrr#",
      "#r######r#r#", "#rrrrr#rr#r#", "###r#r####r#", "..#rrrrrrrr#", "############"}},
    {"region partly of the brush colour",
     {"#######", "#ooo..#", "#o#o#.#", "#..oo.#", "#######"},
     {5, 1},
     clBlue,
     {"#######", "#ooooo#", "#o#o#o#", "#ooooo#", "#######"}},
    {"open outline",
     {".......", ".##.##.", ".#...#.", ".#####.", "......."},
     {3, 2},
     clRed,
     {"rrrrrrr", "r##r##r", "r#rrr#r", "r#####r", "rrrrrrr"}},
    {"seed on the border", kMaze, {5, 3}, clRed, kMaze},
};

class FloodFillCase : public ::testing::TestWithParam<FillCase> {};

TEST_P(FloodFillCase, FillsTheFourConnectedRegion)
{
    const FillCase& c = GetParam();
    auto bitmap = FromArt(c.picture, kMazeColours);
    bitmap->Canvas().Brush.Color = c.brush;
    bitmap->Canvas().FloodFill(c.seed.x(), c.seed.y(), clBlack, FillStyle::Border);
    EXPECT_EQ(ToArt(*bitmap, kMazeChars), c.expected);
}

INSTANTIATE_TEST_SUITE_P(Canvas, FloodFillCase, ::testing::ValuesIn(kFills), [](const auto& info) {
    std::string name = info.param.name;
    // These names contain commas as well as spaces, so everything that is not a letter or digit is
    // replaced. The cast is needed because std::isalnum is undefined for negative char values.
    for (char& ch : name)
        if (!std::isalnum(static_cast<unsigned char>(ch)))
            ch = '_';
    return name;
});

TEST(CanvasFloodFill, SeedOutsideFillsNothing)
{
    // The first four seeds lie just beyond each edge of the 12 by 11 maze; the last is at the int
    // limits, where computing an index before checking the range would overflow.
    for (const Point seed : {Point(-1, 3), Point(12, 3), Point(3, -1), Point(3, 11), Point(INT_MIN, INT_MAX)}) {
        auto bitmap = FromArt(kMaze, kMazeColours);
        bitmap->Canvas().Brush.Color = clRed;
        bitmap->Canvas().FloodFill(seed.x(), seed.y(), clBlack, FillStyle::Border);
        EXPECT_EQ(ToArt(*bitmap, kMazeChars), kMaze) << seed.x() << ',' << seed.y();
    }
}

// A serpentine corridor across a large bitmap: every free pixel is reached,
// through many turns, whichever way the fill terminates.
TEST(CanvasFloodFill, SerpentineCorridorIsFilledCompletely)
{
    for (const TColor brush : {clBlack, clRed}) {
        auto bitmap = SizedBitmap(810, 570);
        TCanvas& canvas = bitmap->Canvas();
        for (int x = 2; x < 810; x += 3) {
            // Walls stand in every third column, with corridors two pixels wide between them. A
            // wall drawn from the top ends at row 567 and leaves an opening at the bottom; one
            // drawn from the bottom ends at row 1 and leaves row 0 open. The fill has to go the
            // full height of each corridor to reach the next.
            const bool fromTop = (x / 3) % 2 == 0;
            canvas.MoveTo(x, fromTop ? 0 : 569);
            canvas.LineTo(x, fromTop ? 568 : 0);
        }
        const std::vector<TColor> before = Pixels(*bitmap);
        canvas.Brush.Color = brush;
        canvas.FloodFill(0, 0, clBlack, FillStyle::Border);
        const std::vector<TColor> after = Pixels(*bitmap);
        std::size_t wrong = 0;
        for (std::size_t i = 0; i < after.size(); ++i)
            wrong += after[i] != (before[i] == clWhite ? brush : before[i]);
        EXPECT_EQ(wrong, 0u);
    }
}

// The row-by-row fill the canvas had before it filled by spans, kept as the
// reference: pixel by pixel it extends the run around a popped seed, fills
// it, and pushes the first pixel of every open run of the rows above and below.
void ReferenceFill(PixelCopy& image, int x, int y, std::uint32_t border, std::uint32_t fill)
{
    // Only the three colour bytes decide what is border; the top byte is ignored in comparisons
    // but overwritten with the rest of the word when a pixel is filled.
    constexpr std::uint32_t rgb = 0x00FFFFFFu;
    const int width = image.width(), height = image.height();
    if (x < 0 || x >= width || y < 0 || y >= height)
        return;
    border &= rgb;
    auto row = [&](int py) { return image.row(py); };
    if ((row(y)[x] & rgb) == border)
        return;
    // If the fill colour is the border colour, a filled pixel closes itself. With another colour
    // it would still count as open and its runs would be pushed for ever, so visited marks it
    // instead. In the first case visited stays empty, and open does not index it.
    const bool useMask = (fill & rgb) != border;
    std::vector<std::uint8_t> visited(useMask ? static_cast<std::size_t>(width) * height : 0);
    auto open = [&](int px, int py) {
        return (row(py)[px] & rgb) != border && (!useMask || !visited[static_cast<std::size_t>(py) * width + px]);
    };
    std::vector<std::pair<int, int>> stack{{x, y}};
    while (!stack.empty()) {
        const auto [sx, sy] = stack.back();
        stack.pop_back();
        // The pixel was open when it was pushed, but a run filled since then may have covered it.
        if (!open(sx, sy))
            continue;
        int lo = sx, hi = sx;
        while (lo > 0 && open(lo - 1, sy))
            --lo;
        while (hi < width - 1 && open(hi + 1, sy))
            ++hi;
        for (int px = lo; px <= hi; ++px) {
            row(sy)[px] = fill;
            if (useMask)
                visited[static_cast<std::size_t>(sy) * width + px] = 1;
        }
        for (const int ny : {sy - 1, sy + 1}) {
            if (ny < 0 || ny >= height)
                continue;
            // One seed is enough for each open run, as the run is extended both ways when popped.
            // If the run just filled is 2 to 9 and the row above is open at 2, 3, 6 and 7, pixels
            // 2 and 6 are pushed.
            bool inRun = false;
            for (int px = lo; px <= hi; ++px) {
                const bool o = open(px, ny);
                if (o && !inRun)
                    stack.emplace_back(px, ny);
                inRun = o;
            }
        }
    }
}

// Random mazes of every width from 1 up (so that runs end at every offset
// within the canvas's groups of pixels) and a few of the picture's size near
// the density where the open regions are largest and most tangled. The walls
// are the border colour, some of them with another alpha byte; the other
// pixels are white, the brush colour or a third colour. Fills with the brush
// equal to the border, as the cylinder is filled, and with other brushes.
TEST(CanvasFloodFill, RandomMazesFillAsTheRowByRowFill)
{
    const std::uint32_t border = ToPixel(clBlack);
    std::uint32_t seed = 2024;
    auto next = [&seed](std::uint32_t range) {
        seed = seed * 1664525u + 1013904223u;
        return (seed >> 8) % range;
    };
    struct Size {
        int width, height, count;
    };
    const Size sizes[] = {{0, 0, 300}, {810, 570, 6}};  // 0: random small sizes
    int index = 0;
    long largeFilled = 0;
    for (const Size& size : sizes)
        for (int c = 0; c < size.count; ++c, ++index) {
            const int width = size.width ? size.width : 1 + static_cast<int>(next(70));
            const int height = size.height ? size.height : 1 + static_cast<int>(next(40));
            // Walls: 20 to 50 in a hundred of the pixels.
            const std::uint32_t walls = 20 + next(31);
            const TColor brushes[] = {clBlack, clRed, kGreen};
            const TColor brush = brushes[next(3)];
            PixelCopy image(width, height);
            for (int y = 0; y < height; ++y) {
                std::uint32_t* row = image.row(y);
                for (int x = 0; x < width; ++x) {
                    const std::uint32_t roll = next(100);
                    // With walls = 30, rolls 0 to 29 are walls, 30 to 34 take the brush colour, 35
                    // to 37 are yellow and the rest white. One wall in four has its top byte
                    // cleared and must still stop the fill. When the brush is black the second
                    // group adds further walls.
                    row[x] = roll < walls          ? (next(4) == 0 ? border & 0x00FFFFFFu : border)
                             : roll < walls + 5    ? ToPixel(brush)
                             : roll < walls + 8    ? ToPixel(kYellow)
                                                   : ToPixel(clWhite);
                }
            }
            const int sx = static_cast<int>(next(static_cast<std::uint32_t>(width)));
            const int sy = static_cast<int>(next(static_cast<std::uint32_t>(height)));
            const PixelCopy before = image;
            PixelCopy expected = image;
            ReferenceFill(expected, sx, sy, border, ToPixel(brush));
            TBitmap bitmap;
            Load(bitmap, image);
            TCanvas& canvas = bitmap.Canvas();
            canvas.Brush.Color = brush;
            canvas.FloodFill(sx, sy, clBlack, FillStyle::Border);
            // The comparison below reads all of the expected image from its first row on, which is
            // valid only if its rows lie directly one after another.
            ASSERT_EQ(expected.row(height - 1) - expected.row(0), static_cast<std::ptrdiff_t>(height - 1) * width);
            // Compares whole words, top byte included, so a wall with a cleared top byte must keep
            // it and filled pixels must be exactly ToPixel of the brush.
            ASSERT_EQ(std::memcmp(bitmap.Bits(), expected.row(0), static_cast<std::size_t>(width) * height * 4), 0)
                << "maze " << index << ": " << width << 'x' << height << ", seed " << sx << ',' << sy;
            // Counts the pixels the reference fill changed in the large mazes, to show that they
            // test more than a small patch round the seed. Pixels that already had the brush
            // colour are not counted.
            if (size.width)
                for (int y = 0; y < height; ++y)
                    for (int x = 0; x < width; ++x)
                        largeFilled += before.pixel(x, y) != expected.pixel(x, y);
        }
    // The large mazes are filled over long, branching regions, not stopped at the seed.
    EXPECT_GT(largeFilled, 100000);
}

// Long open runs, as inside the cylinder: each row holds one wall pixel at
// another offset, so that the walls fall at every place within the canvas's
// groups of pixels, and the brush equals the border, as the cylinder is filled.
TEST(CanvasFloodFill, LongRunsCutAtEveryOffsetFillAsTheRowByRowFill)
{
    const std::uint32_t border = ToPixel(clRed);
    PixelCopy image(810, 570);
    image.fill(ToPixel(clWhite));
    // Each wall is 37 columns on from the one above, wrapping at 810: rows 0, 1 and 22 have theirs
    // at 0, 37 and 4. As 37 and 810 share no factor, all 570 columns differ. Row 285 has its wall
    // at 15, so the seed at 405 is open.
    for (int y = 0; y < image.height(); ++y)
        image.row(y)[(y * 37) % image.width()] = border;
    PixelCopy expected = image;
    // Border and fill are the same word, so the reference runs without its visited marks.
    ReferenceFill(expected, 405, 285, border, border);
    TBitmap bitmap;
    Load(bitmap, image);
    TCanvas& canvas = bitmap.Canvas();
    canvas.Brush.Color = clRed;
    canvas.FloodFill(405, 285, clRed, FillStyle::Border);
    EXPECT_EQ(CorePixelsOf(bitmap), expected);
    PixelCopy red(image.width(), image.height());
    red.fill(border);
    EXPECT_EQ(CorePixelsOf(bitmap), red) << "one wall a row divides nothing: the whole picture is filled";
}

}  // namespace
