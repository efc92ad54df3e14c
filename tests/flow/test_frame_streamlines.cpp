// The streamlines of the stream past the cylinder against the stream function.

#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <vector>

#include "flow/FrameStreamlines.h"

using flow::Rect;
using flow::StreamFunction;
using flow::Vec2;

namespace {

constexpr double kSpacing = 15;
const Rect kArea{0, 0, 809, 569};

struct Case {
    Vec2 c, w;
    double R;
};

const Case kCases[] = {
    {{405, 285}, {5, 0}, 30},
    {{300, 320}, {4, -3}, 30},
    {{-100, 50}, {-0.5, 2}, 45},  // centre off the area
    {{600, 220}, {1, 1}, 4},
};

// The gradient's length at p by central differences.
double Slope(Vec2 p, const Case& k)
{
    const double h = 1e-4;
    const double gx = (StreamFunction(p + Vec2{h, 0}, k.c, k.w, k.R) - StreamFunction(p - Vec2{h, 0}, k.c, k.w, k.R));
    const double gy = (StreamFunction(p + Vec2{0, h}, k.c, k.w, k.R) - StreamFunction(p - Vec2{0, h}, k.c, k.w, k.R));
    return std::hypot(gx, gy) / (2 * h);
}

TEST(FrameStreamlines, EveryPointAndChordLiesOnItsLevel)
{
    for (const Case& k : kCases) {
        const auto s = flow::StreamlinesPastCylinder(k.c, k.w, k.R, kArea, kSpacing);
        ASSERT_FALSE(s.lines.empty());
        for (const auto& line : s.lines) {
            ASSERT_GE(line.size(), 2u);
            const double level = StreamFunction(line.front(), k.c, k.w, k.R);
            const double nearest = kSpacing * std::round(level / kSpacing);
            EXPECT_NEAR(level, nearest, 1e-6);
            for (std::size_t i = 0; i < line.size(); ++i) {
                EXPECT_GE(Length(line[i] - k.c), k.R * (1 - 1e-12));
                EXPECT_NEAR(StreamFunction(line[i], k.c, k.w, k.R), nearest, 1e-6);
                if (i == 0)
                    continue;
                // Along each chord: psi's distance from the level over its
                // slope is the distance to the curve, to first order.
                for (const double f : {0.25, 0.5, 0.75}) {
                    const Vec2 p = line[i - 1] + f * (line[i] - line[i - 1]);
                    const double off = std::fabs(StreamFunction(p, k.c, k.w, k.R) - nearest) / Slope(p, k);
                    EXPECT_LT(off, 0.5) << "level " << nearest << " at " << p.x << "," << p.y;
                }
            }
        }
    }
}

TEST(FrameStreamlines, ExactlyTheLevelsThatCrossTheArea)
{
    for (const Case& k : kCases) {
        const auto s = flow::StreamlinesPastCylinder(k.c, k.w, k.R, kArea, kSpacing);
        std::multiset<long> drawn;
        for (const auto& line : s.lines)
            drawn.insert(std::lround(StreamFunction(line[line.size() / 2], k.c, k.w, k.R) / kSpacing));
        // Levels between the extremes of psi over the area's pixels outside
        // the cylinder (the area is connected, and so is its part outside the
        // cylinder for these cases).
        double lo = INFINITY, hi = -INFINITY;
        for (double y = kArea.top; y <= kArea.bottom; y += 1)
            for (double x = kArea.left; x <= kArea.right; x += 1) {
                if (Length(Vec2{x, y} - k.c) < k.R)
                    continue;
                const double psi = StreamFunction({x, y}, k.c, k.w, k.R);
                lo = std::min(lo, psi);
                hi = std::max(hi, psi);
            }
        for (long n = std::lround(std::ceil(lo / kSpacing)); n * kSpacing <= hi; ++n) {
            if (n == 0)
                continue;
            EXPECT_EQ(drawn.count(n), 1u) << "level " << n;
        }
        for (const long n : drawn)
            EXPECT_TRUE(n * kSpacing >= lo - 1 && n * kSpacing <= hi + 1) << "level " << n;
    }
}

TEST(FrameStreamlines, DividingLineAndStagnationPoints)
{
    // The cylinder in the middle moving right: level 0 is the axis outside
    // the cylinder on both sides, each ray from its stagnation point to the
    // area's edge widened by a pixel.
    const auto s = flow::StreamlinesPastCylinder({405, 285}, {5, 0}, 30, kArea, kSpacing);
    ASSERT_EQ(s.stagnation.size(), 2u);
    EXPECT_EQ(s.stagnation[0], (Vec2{375, 285}));
    EXPECT_EQ(s.stagnation[1], (Vec2{435, 285}));
    std::vector<std::vector<Vec2>> axis;
    for (const auto& line : s.lines)
        if (line.front().y == 285 && line.back().y == 285)
            axis.push_back(line);
    ASSERT_EQ(axis.size(), 2u);
    EXPECT_EQ(axis[0].front(), (Vec2{-1, 285}));
    EXPECT_EQ(axis[0].back(), (Vec2{375, 285}));
    EXPECT_EQ(axis[1].front(), (Vec2{435, 285}));
    EXPECT_EQ(axis[1].back(), (Vec2{810, 285}));

    // Slanted: the stagnation points lie on the line of the motion.
    const auto t = flow::StreamlinesPastCylinder({300, 320}, {4, -3}, 30, kArea, kSpacing);
    ASSERT_EQ(t.stagnation.size(), 2u);
    EXPECT_NEAR(t.stagnation[1].x, 324, 1e-12);
    EXPECT_NEAR(t.stagnation[1].y, 302, 1e-12);
    EXPECT_NEAR(t.stagnation[0].x, 276, 1e-12);
    EXPECT_NEAR(t.stagnation[0].y, 338, 1e-12);
}

TEST(FrameStreamlines, NothingWithoutMotionOrWithNonsense)
{
    const struct {
        Vec2 c, w;
        double R;
    } rows[] = {
        {{405, 285}, {0, 0}, 30},
        {{405, 285}, {NAN, 1}, 30},
        {{INFINITY, 285}, {1, 0}, 30},
        {{405, 285}, {1, 0}, NAN},
    };
    for (const auto& row : rows) {
        const auto s = flow::StreamlinesPastCylinder(row.c, row.w, row.R, kArea, kSpacing);
        EXPECT_TRUE(s.lines.empty());
        EXPECT_TRUE(s.stagnation.empty());
    }
}

}  // namespace
