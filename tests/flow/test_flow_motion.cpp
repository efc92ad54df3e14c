// The carrying of single particles against the closed forms of the flow
// about a cylinder moving in a straight line at constant speed, and against a
// much finer integration for accelerated motion.

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "flow/FrameStreamlines.h"
#include "flow/Motion.h"

using flow::Carry;
using flow::Motion;
using flow::Vec2;

namespace {

constexpr double kA = 30;  // the default radius, px

// Carries p tick by tick from 0 to ticks.
Vec2 CarryTicks(Vec2 p, const Motion& m, int ticks)
{
    for (int s = 0; s < ticks; ++s)
        p = Carry(p, m, s, s + 1.0);
    return p;
}

// The complete elliptic integrals K(k) and E(k) by the arithmetic-geometric
// mean (Abramowitz and Stegun 17.6), which every C++ library can compute;
// std::comp_ellint_1 and _2 are missing from some.
struct EllipticIntegrals {
    double K, E;
};
EllipticIntegrals CompleteEllipticIntegrals(double k)
{
    double a = 1, b = std::sqrt(1 - k * k), c = k;
    double sum = c * c / 2, weight = 0.5;
    for (int i = 0; i < 64 && c > 1e-15 * a; ++i) {
        c = (a - b) / 2;
        const double mean = (a + b) / 2;
        b = std::sqrt(a * b);
        a = mean;
        weight *= 2;
        sum += weight * c * c;
    }
    const double K = std::acos(-1.0) / (2 * a);
    return {K, K * (1 - sum)};
}

// Darwin's drift of a particle at offset h from an infinite straight track,
// a [(2 - k^2) K(k) - 2 E(k)] / k with k = 2a / sqrt(h^2 + 4a^2).
double InfiniteTrackDrift(double h, double a)
{
    const double k = 2 * a / std::sqrt(h * h + 4 * a * a);
    const EllipticIntegrals integrals = CompleteEllipticIntegrals(k);
    return a * ((2 - k * k) * integrals.K - 2 * integrals.E) / k;
}

TEST(FluidVelocity, IsTheCylindersOwnOnItsSurfaceAlongTheMotion)
{
    // At the front and rear stagnation points the fluid moves with the
    // cylinder; at the sides it moves against it with the same speed.
    const Vec2 c{100, 50}, w{3, -4};
    const Vec2 e{0.6, -0.8}, n{0.8, 0.6};
    const struct {
        Vec2 at;
        Vec2 expected;
    } rows[] = {
        {c + kA * e, w}, {c - kA * e, w}, {c + kA * n, -1.0 * w}, {c - kA * n, -1.0 * w},
        {c + 2 * kA * e, 0.25 * w},  // the dipole's 1/r^2 along the axis
    };
    for (const auto& row : rows) {
        const Vec2 u = flow::FluidVelocity(row.at, c, w, kA);
        EXPECT_NEAR(u.x, row.expected.x, 1e-12);
        EXPECT_NEAR(u.y, row.expected.y, 1e-12);
    }
}

TEST(Carry, FiniteTrackDriftMatchesDarwinAtEverySpeed)
{
    // The centre runs from -10a to +10a along y = 0; the particle starts at
    // (0, h) and ends displaced forward by the drift of that finite track.
    // The end does not depend on the speed.
    const struct {
        double h;
        double drift;  // / a
    } rows[] = {{kA / 2, 0.6860988997}, {kA, 0.1982227754}, {2 * kA, -0.0770058441}};
    double worst = 0;
    for (const double speed : {1.0, 2.5, 5.0, 7.5}) {
        for (const auto& row : rows) {
            for (const double side : {1.0, -1.0}) {
                SCOPED_TRACE(testing::Message() << "speed " << speed << " h " << row.h << " side " << side);
                const Motion m{{-10 * kA, 0}, {speed, 0}, {0, 0}, kA};
                const int ticks = static_cast<int>(std::lround(20 * kA / speed));
                ASSERT_EQ(ticks * speed, 20 * kA);
                const Vec2 end = CarryTicks({0, side * row.h}, m, ticks);
                EXPECT_NEAR(end.x, row.drift * kA, 0.05);
                worst = std::max(worst, std::fabs(end.x - row.drift * kA));
            }
        }
    }
    std::printf("largest difference from the finite-track drift: %.2e px\n", worst);
}

TEST(Carry, LongTrackApproachesTheInfiniteTrackDrift)
{
    // The shortfall of a track from -L to +L is about 2 a^2 / L (the
    // displacement of the far approach and departure): over +-1000a, 0.06 px
    // below Darwin's infinite-track drift.
    const double expected[] = {0.8853876172, 0.3931751484, 0.1128885424};
    const double hs[] = {kA / 2, kA, 2 * kA};
    for (int i = 0; i < 3; ++i) {
        EXPECT_NEAR(InfiniteTrackDrift(hs[i], kA) / kA, expected[i], 1e-9);
        const Motion m{{-1000 * kA, 0}, {25, 0}, {0, 0}, kA};
        const Vec2 end = CarryTicks({0, hs[i]}, m, 2400);
        EXPECT_NEAR(end.x, expected[i] * kA - 2 * kA / 1000, 0.05) << "h " << hs[i];
    }
}

TEST(Carry, KeepsTheStreamFunctionOfAStraightSteadyTrack)
{
    // Seen from the cylinder the flow is steady, so psi relative to the
    // centre is constant along every path; on a slant as well, which checks
    // the conjugation and the screen's downward y.
    for (const Vec2 v : {Vec2{5, 0}, Vec2{3, -4}, Vec2{-1.5, 2}}) {
        const Motion m{{0, 0}, v, {0, 0}, kA};
        for (const Vec2 start : {Vec2{90, 1}, Vec2{120, 31}, Vec2{200, -45}, Vec2{60, 75}, Vec2{-40, 40}}) {
            // Start ahead of the cylinder along its own track.
            const double speed = Length(v);
            const Vec2 e = (1 / speed) * v, n{-e.y, e.x};
            Vec2 p = start.x * e + start.y * n;
            const double psi0 = flow::StreamFunction(p, m.Centre(0), v, kA);
            double worst = 0;
            for (int s = 0; s < static_cast<int>(500 / speed); ++s) {
                p = Carry(p, m, s, s + 1.0);
                worst = std::max(worst, std::fabs(flow::StreamFunction(p, m.Centre(s + 1), v, kA) - psi0));
            }
            EXPECT_LT(worst, 1e-4) << "v " << v.x << "," << v.y << " start " << start.x << "," << start.y;
        }
    }
}

TEST(Carry, NeverEntersTheCylinder)
{
    // Particles on the track itself and grazing it, fast and slow, straight
    // and accelerated (the cylinder turning back through its own wake).
    const Motion motions[] = {
        {{-120, 0}, {5, 0}, {0, 0}, kA},
        {{-120, 0}, {0.7, 0}, {0, 0}, kA},
        {{-120, 0}, {6, 1}, {-0.05, 0.01}, kA},
        {{-120, 0}, {25, 0}, {0, 0}, kA},  // almost the radius in one tick
    };
    for (const Motion& m : motions) {
        for (const double y : {0.0, 1e-9, 0.5, 3.0, -7.0}) {
            Vec2 p{0, y};
            for (int s = 0; s < 300; ++s) {
                p = Carry(p, m, s, s + 1.0);
                ASSERT_GE(Length(p - m.Centre(s + 1)), kA) << "y " << y << " tick " << s + 1;
            }
        }
    }
}

// Classical RK4 with a fixed step of 1/steps tick, the reference.
Vec2 Reference(Vec2 p, const Motion& m, int ticks, int steps)
{
    const double h = 1.0 / steps;
    auto f = [&](Vec2 z, double t) { return flow::FluidVelocity(z, m.Centre(t), m.Velocity(t), m.R); };
    for (int i = 0; i < ticks * steps; ++i) {
        const double t = static_cast<double>(i) / steps;
        const Vec2 k1 = f(p, t), k2 = f(p + (h / 2) * k1, t + h / 2), k3 = f(p + (h / 2) * k2, t + h / 2),
                   k4 = f(p + h * k3, t + h);
        p = p + (h / 6) * (k1 + 2 * k2 + 2 * k3 + k4);
    }
    return p;
}

TEST(Carry, AcceleratedMotionMatchesAFineIntegration)
{
    const struct {
        Motion m;
        int ticks;
    } rows[] = {
        {{{100, 300}, {4, -3}, {0.04, 0.02}, kA}, 120},     // speeding up on a curve
        {{{300, 300}, {6, 0}, {-0.05, 0.002}, kA}, 200},    // turning back through the wake
        {{{300, 300}, {0.5, 0.3}, {0.01, 0.004}, 12}, 150}, // slow start, small radius
    };
    for (const auto& row : rows) {
        for (const Vec2 d : {Vec2{45, 10}, Vec2{60, -35}, Vec2{150, 90}, Vec2{75, 31}}) {
            const Vec2 start = row.m.P + d;
            const Vec2 got = CarryTicks(start, row.m, row.ticks);
            const Vec2 want = Reference(start, row.m, row.ticks, 400);
            EXPECT_LT(Length(got - want), 0.05) << "from " << start.x << "," << start.y;
            EXPECT_GT(Length(got - start), 1e-3);  // the particle did move
        }
    }
}

}  // namespace
