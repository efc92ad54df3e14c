// Drawing the fluid: particles, their paths in both frames, the stream past
// the cylinder and its stagnation points.

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "flow/FrameStreamlines.h"
#include "flow/ParticleField.h"
#include "render/FrameStreamlines.h"
#include "render/ParticlePaths.h"
#include "render/Particles.h"
#include "tests/support/CorePixels.h"

using platform::clBlue;
using platform::clRed;
using platform::FromPixel;
using platform::TBitmap;
using platform::TColor;

using flow::Vec2;
using namespace render;

namespace {

void Blank(TBitmap& b, int w, int h)
{
    b.SetWidth(w);
    b.SetHeight(h);
}

// The picture as rows of characters: '.' white, and the given letter for
// the given colour ('?' for any other).
std::vector<std::string> Ascii(const TBitmap& b, TColor colour, char letter)
{
    std::vector<std::string> rows;
    const PixelCopy pixels = CorePixelsOf(b);
    for (int y = 0; y < b.Height(); ++y) {
        std::string row;
        for (int x = 0; x < b.Width(); ++x) {
            const TColor c = FromPixel(pixels.pixel(x, y));
            row += c == platform::clWhite ? '.' : c == colour ? letter : '?';
        }
        rows.push_back(row);
    }
    return rows;
}

TEST(NearestPixel, RoundsHalvesUpAndSaturates)
{
    const struct {
        double v;
        int pixel;
    } rows[] = {{2.5, 3}, {2.4999, 2}, {-0.5, 0}, {-0.5001, -1}, {-2.5, -2}, {1e20, INT_MAX}, {-1e20, INT_MIN},
                {NAN, 0}};
    for (const auto& row : rows)
        EXPECT_EQ(NearestPixel(row.v), row.pixel) << row.v;
}

TEST(DrawParticles, GreenSquaresOnTheNearestPixelLessTheOffset)
{
    // At tick 0, far from the cylinder, the particles sit on the lattice:
    // (15, 15) less (15, 12) is (0, 3), clipped at the left edge; (45, 15)
    // is (30, 3); (75, 15) lies beyond the right edge.
    flow::ParticleField field;
    field.Reset({{2000, 2000}, {1, 0}, {0, 0}, 30});
    const Vec2 offset{15, 12};
    field.Cover(flow::Rect{0, 0, 33, 5}.Shifted(offset));
    TBitmap b;
    Blank(b, 34, 6);
    DrawParticles(b, field, offset);
    const std::vector<std::string> expected = {
        "..................................",
        "..................................",
        "GG...........................GGG..",
        "GG...........................GGG..",
        "GG...........................GGG..",
        "..................................",
    };
    EXPECT_EQ(Ascii(b, kParticleColour, 'G'), expected);
}

// The front point of a cylinder of radius 3 about (0, 6.4): the cross 8
// pixels further out, at the nearest pixel (11, 6).
TEST(DrawStagnationCrosses, CrossBesideThePointOutsideTheDisc)
{
    TBitmap b;
    Blank(b, 19, 14);
    DrawStagnationCrosses(b, {{3, 6.4}}, {0, 6.4}, clBlue);
    const std::vector<std::string> expected = {
        "...........X.......",
        "...........X.......",
        "...........X.......",
        "...........X.......",
        "...........X.......",
        "...........X.......",
        ".....XXXXXXXXXXXXX.",
        "...........X.......",
        "...........X.......",
        "...........X.......",
        "...........X.......",
        "...........X.......",
        "...........X.......",
        "...................",
    };
    EXPECT_EQ(Ascii(b, clBlue, 'X'), expected);
}


// The painted pixels of a colour.
std::vector<PixelPoint> PixelsOf(const TBitmap& b, TColor colour)
{
    std::vector<PixelPoint> out;
    const PixelCopy pixels = CorePixelsOf(b);
    for (int y = 0; y < b.Height(); ++y)
        for (int x = 0; x < b.Width(); ++x)
            if (FromPixel(pixels.pixel(x, y)) == colour)
                out.push_back({x, y});
    return out;
}

// Wherever the point lies on the surface, no pixel of its cross is on the
// disc or touches its edge, and the arms stay 13 pixels across.
TEST(DrawStagnationCrosses, NeverOnTheDisc)
{
    const flow::Vec2 centre{100.3, 99.6};
    for (const double radius : {1.0, 30.0, 45.5})
        for (int k = 0; k < 64; ++k) {
            const double a = k * 6.283185307179586 / 64;
            TBitmap b;
            Blank(b, 220, 220);
            DrawStagnationCrosses(b, {{centre.x + radius * std::cos(a), centre.y + radius * std::sin(a)}}, centre,
                                  clBlue);
            const std::vector<PixelPoint> cross = PixelsOf(b, clBlue);
            EXPECT_EQ(cross.size(), 25u);
            for (const PixelPoint& p : cross)
                EXPECT_GT(std::hypot(p.x() - centre.x, p.y() - centre.y), radius + 1) << radius << " " << k;
        }
}

double ToSegment(Vec2 p, Vec2 a, Vec2 b)
{
    const Vec2 d = b - a;
    const double len2 = Dot(d, d);
    const double f = len2 > 0 ? std::clamp(Dot(p - a, d) / len2, 0.0, 1.0) : 0.0;
    return Length(p - (a + f * d));
}

TEST(DrawParticlePaths, FollowTheCarriedPositionsInBothFrames)
{
    // A slanted, accelerating cylinder through the middle of a small
    // picture, 60 ticks. The truth is every particle carried on its own; in
    // the laboratory frame tick s is at p(s) - K, in the cylinder's frame at
    // p(s) - C(s) + C(t) - K. Every painted pixel lies on the true polyline,
    // and every true position but the last has a painted pixel beside it.
    const flow::Motion m{{100, 90}, {3, 1}, {0.02, -0.01}, 30};
    const int ticks = 60;
    const Vec2 offset{40, 20};
    const flow::Rect area{0, 0, 219, 159};
    flow::ParticleField field;
    field.Reset(m);
    field.Cover(area.Shifted(offset));
    for (int t = 0; t < ticks; ++t) {
        field.Advance();
        field.Cover(area.Shifted(offset));
    }
    for (const PathFrame frame : {PathFrame::Laboratory, PathFrame::Cylinder}) {
        SCOPED_TRACE(frame == PathFrame::Laboratory ? "laboratory" : "cylinder");
        TBitmap b;
        Blank(b, 220, 160);
        DrawParticlePaths(b, field, frame, offset);
        std::vector<std::vector<Vec2>> truth;
        field.ForEach([&](const flow::ParticleField::Particle& p) {
            std::vector<Vec2> line;
            Vec2 q = p.path.At(0);
            for (int s = 0; s <= ticks; ++s) {
                if (s > 0)
                    q = flow::Carry(q, m, s - 1, s);
                line.push_back(frame == PathFrame::Laboratory ? q - offset
                                                              : q - m.Centre(s) + m.Centre(ticks) - offset);
            }
            truth.push_back(line);
        });
        // The pixels a line may paint: a path's points are within its
        // tolerance of the truth, rounding moves them by up to 0.71 px, and a
        // line's pixels lie within half a pixel of it.
        const double reach = 0.5 * std::sqrt(2.0) + 0.5 + flow::Path::kTolerance + 1e-9;
        std::vector<bool> near(220 * 160, false);
        for (const auto& line : truth)
            for (std::size_t i = 1; i < line.size(); ++i) {
                const Vec2 a = line[i - 1], e = line[i];
                const int x0 = std::max(0, static_cast<int>(std::floor(std::min(a.x, e.x) - 2)));
                const int x1 = std::min(219, static_cast<int>(std::ceil(std::max(a.x, e.x) + 2)));
                const int y0 = std::max(0, static_cast<int>(std::floor(std::min(a.y, e.y) - 2)));
                const int y1 = std::min(159, static_cast<int>(std::ceil(std::max(a.y, e.y) + 2)));
                for (int y = y0; y <= y1; ++y)
                    for (int x = x0; x <= x1; ++x)
                        if (ToSegment({double(x), double(y)}, a, e) <= reach)
                            near[y * 220 + x] = true;
            }
        const auto painted = PixelsOf(b, kPathColour);
        ASSERT_GT(painted.size(), 500u);
        for (const PixelPoint px : painted)
            ASSERT_TRUE(near[px.y() * 220 + px.x()]) << px.x() << "," << px.y();
        const PixelCopy& img = CorePixelsOf(b);
        for (const auto& line : truth)
            for (std::size_t i = 0; i + 1 < line.size(); ++i) {
                const int x = NearestPixel(line[i].x), y = NearestPixel(line[i].y);
                if (x < 1 || y < 1 || x >= 219 || y >= 159)
                    continue;
                bool beside = false;
                for (int dy = -1; dy <= 1; ++dy)
                    for (int dx = -1; dx <= 1; ++dx)
                        beside |= FromPixel(img.pixel(x + dx, y + dy)) == kPathColour;
                ASSERT_TRUE(beside) << "tick " << i << " at " << x << "," << y;
            }
    }
}

// Every path's corners joined by lines, corner after corner: the paths of
// a motion without acceleration as drawn, pixel for pixel.
std::vector<PixelPoint> JoinedCorners(const flow::ParticleField& field, PathFrame frame, Vec2 offset, int w, int h)
{
    const flow::Motion& m = field.Of();
    const int tick = field.Tick();
    TBitmap joined;
    Blank(joined, w, h);
    platform::TCanvas& c = joined.Canvas();
    c.Pen.Color = kPathColour;
    c.Pen.Width = 1;
    field.ForEach([&](const flow::ParticleField::Particle& p) {
        bool first = true;
        p.path.ForEachCorner([&](const flow::Path::Corner& k) {
            const Vec2 q = frame == PathFrame::Laboratory ? k.at - offset
                                                          : k.at - m.Centre(k.tick) + m.Centre(tick) - offset;
            const int x = NearestPixel(q.x), y = NearestPixel(q.y);
            if (first)
                c.MoveTo(x, y);
            else
                c.LineTo(x, y);
            first = false;
        });
    });
    return PixelsOf(joined, kPathColour);
}

TEST(DrawParticlePaths, PaintTheJoinedCornersExactlyAfterALongRun)
{
    // Steady tracks along a lattice row, a lattice column and a slant, the
    // camera on the cylinder for 900 ticks: particles ride ahead of it and
    // every path runs across the picture.
    const flow::Motion motions[] = {
        {{100, 285}, {5, 0}, {0, 0}, 30}, {{405, 45}, {0, 4}, {0, 0}, 30}, {{100, 100}, {3, 2}, {0, 0}, 30}};
    const flow::Rect area{0, 0, 809, 569};
    for (const flow::Motion& m : motions) {
        flow::ParticleField field;
        field.Reset(m);
        field.Cover(area);
        const int ticks = 900;
        for (int t = 1; t <= ticks; ++t) {
            field.Advance();
            field.Cover(area.Shifted(m.Centre(t) - m.P));
        }
        const Vec2 offset = m.Centre(ticks) - m.P;
        for (const PathFrame frame : {PathFrame::Laboratory, PathFrame::Cylinder}) {
            SCOPED_TRACE(frame == PathFrame::Laboratory ? "laboratory" : "cylinder");
            TBitmap drawn;
            Blank(drawn, 810, 570);
            DrawParticlePaths(drawn, field, frame, offset);
            const auto want = JoinedCorners(field, frame, offset, 810, 570);
            EXPECT_GT(want.size(), 2000u);
            EXPECT_EQ(PixelsOf(drawn, kPathColour), want);
        }
    }
}

// One layer drawn at every tick of a run, as the view draws it, keeps the
// lines it gathered from tick to tick; at every tick its picture is still
// the corners joined anew. The run crosses the picture in the laboratory
// frame, goes on in the cylinder's frame, where particles leave the view
// behind the cylinder at nearly every tick and their paths with them, and
// goes back to a copy of the field taken earlier.
TEST(PathLayer, EachTickPaintsTheJoinedCornersOfThatTick)
{
    const flow::Motion m{{40, 100}, {3, 1}, {0, 0}, 25};
    const int w = 300, h = 200;
    const flow::Rect area{0, 0, w - 1.0, h - 1.0};
    flow::ParticleField field;
    field.Reset(m);
    field.Cover(area);
    PathLayer layer;
    Vec2 camera;  // K: still in the laboratory, then following the cylinder
    std::optional<flow::ParticleField> copy;
    for (int t = 1; t <= 220; ++t) {
        const PathFrame frame = t <= 100 ? PathFrame::Laboratory : PathFrame::Cylinder;
        SCOPED_TRACE(testing::Message() << "tick " << t);
        if (t == 181) {
            field = *copy;  // back to tick 159, the camera as it was then
            camera = m.Centre(field.Tick()) - m.Centre(100);
        }
        if (t == 160)
            copy = field;
        if (frame == PathFrame::Cylinder)
            camera = camera + (m.Centre(field.Tick() + 1) - m.Centre(field.Tick()));
        field.Advance();
        field.Cover(area.Shifted(camera));
        TBitmap drawn;
        Blank(drawn, w, h);
        layer.Draw(drawn, field, frame, camera);
        ASSERT_EQ(PixelsOf(drawn, kPathColour), JoinedCorners(field, frame, camera, w, h));
    }
    EXPECT_EQ(layer.Starts(), 3u) << "started at the first tick, the switch and the return only";
}

TEST(DrawFrameStreamlines, DottedOnTheLevelsLessTheOffset)
{
    // Every painted pixel, put back by the offset, lies within a pixel of its
    // level of psi; the pen is dotted, so runs of the colour are at most 3
    // long along a straight far line.
    const Vec2 c{505, 385}, w{4, -3}, offset{100, 100};
    const flow::Rect area{0, 0, 399, 299};
    const auto stream = flow::StreamlinesPastCylinder(c, w, 30, area.Shifted(offset), 15);
    TBitmap b;
    Blank(b, 400, 300);
    DrawFrameStreamlines(b, stream, offset, clRed, 1);
    const auto painted = PixelsOf(b, clRed);
    ASSERT_GT(painted.size(), 2000u);
    for (const PixelPoint px : painted) {
        const Vec2 p{px.x() + offset.x, px.y() + offset.y};
        const double psi = flow::StreamFunction(p, c, w, 30);
        const double level = 15 * std::round(psi / 15);
        const double h = 1e-4;
        const double gx = flow::StreamFunction(p + Vec2{h, 0}, c, w, 30) - flow::StreamFunction(p - Vec2{h, 0}, c, w, 30);
        const double gy = flow::StreamFunction(p + Vec2{0, h}, c, w, 30) - flow::StreamFunction(p - Vec2{0, h}, c, w, 30);
        const double off = std::fabs(psi - level) / (std::hypot(gx, gy) / (2 * h));
        // Inside the cylinder the dividing line's rays end at its surface.
        if (Length(p - c) < 30)
            continue;
        ASSERT_LE(off, 1.2) << px.x() << "," << px.y();
    }
    // A dotted line along the far top edge: no run of 4 painted pixels in a row.
    const PixelCopy& img = CorePixelsOf(b);
    for (int y = 0; y < 10; ++y) {
        int run = 0;
        for (int x = 0; x < 400; ++x) {
            run = FromPixel(img.pixel(x, y)) == clRed ? run + 1 : 0;
            ASSERT_LE(run, 3) << "row " << y;
        }
    }
    // With a wider pen the same lines are wider.
    TBitmap wide;
    Blank(wide, 400, 300);
    DrawFrameStreamlines(wide, stream, offset, clRed, 3);
    EXPECT_GT(PixelsOf(wide, clRed).size(), 2 * painted.size());
}

}  // namespace
