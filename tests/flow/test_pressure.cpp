#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <numbers>

#include "flow/Motion.h"
#include "flow/Pressure.h"

using flow::FluidPressure;
using flow::Motion;
using flow::SurfacePressureAt;
using flow::Vec2;

namespace {

constexpr double kPi = std::numbers::pi;

// The velocity potential Re F(z) = Re[-R^2 W / (z - C)] of the motion at time t.
double Potential(Vec2 z, const Motion& m, double t)
{
    const Vec2 c = m.Centre(t), w = m.Velocity(t);
    const std::complex<double> F = -m.R * m.R * std::complex<double>(w.x, w.y) / std::complex<double>(z.x - c.x, z.y - c.y);
    return F.real();
}

// Fourth-order central difference of f at x with step h.
template <typename F>
double Derivative(F f, double x, double h)
{
    return (-f(x + 2 * h) + 8 * f(x + h) - 8 * f(x - h) + f(x - 2 * h)) / (12 * h);
}

// The unsteady Bernoulli equation taken literally: -rho (dphi/dt + |grad phi|^2 / 2)
// with the derivatives of the potential by differences.
double BernoulliByDifferences(Vec2 z, const Motion& m, double t, double rho)
{
    // Steps of a thousandth of the radius, in space and in the centre's travel.
    const double h = 1e-3 * m.R;
    const double ht = h / std::fmax(Length(m.Velocity(t)), 1.0);
    const double dt = Derivative([&](double s) { return Potential(z, m, s); }, t, ht);
    const double dx = Derivative([&](double x) { return Potential({x, z.y}, m, t); }, z.x, h);
    const double dy = Derivative([&](double y) { return Potential({z.x, y}, m, t); }, z.y, h);
    return -rho * (dt + (dx * dx + dy * dy) / 2);
}

// Motions with the velocity and the acceleration in different directions,
// one of them zero in some.
const Motion kMotions[] = {
    {{300, 320}, {4, -3}, {0.04, 0.02}, 30},
    {{100, 50}, {0.66, 1.66}, {-0.6, 0.9}, 0.8},
    {{0, 0}, {2.6, 0}, {0, 0}, 12},
    {{-40, 7}, {0, 0}, {0.3, -0.1}, 5},
    {{10, 10}, {-1, 2}, {0.5, 0.25}, 20},
};

}  // namespace

TEST(FluidPressure, IsTheUnsteadyBernoulliPressureOfThePotential)
{
    for (const Motion& m : kMotions) {
        for (const double t : {0.0, 3.5, 17.0}) {
            const Vec2 c = m.Centre(t);
            for (const double reach : {1.0, 1.3, 2.0, 5.0}) {
                for (const double angle : {0.0, 0.7, 1.9, 3.1, 4.4, 5.8}) {
                    const Vec2 z{c.x + reach * m.R * std::cos(angle), c.y + reach * m.R * std::sin(angle)};
                    const double expected = BernoulliByDifferences(z, m, t, 1.3);
                    // The scale of the pressures: the dynamic pressure and the acceleration's share.
                    const Vec2 w = m.Velocity(t);
                    const double scale = 1.3 * (Dot(w, w) + m.R * 2 * Length(m.A)) + 1e-12;
                    EXPECT_NEAR(FluidPressure(z, m, t, 1.3), expected, 1e-7 * scale)
                        << "R " << m.R << " t " << t << " reach " << reach << " angle " << angle;
                }
            }
        }
    }
}

TEST(SurfacePressure, IsTheFieldPressureOnTheSurface)
{
    for (const Motion& m : kMotions) {
        const double t = 6.25;
        const Vec2 c = m.Centre(t), w = m.Velocity(t);
        const double heading = std::atan2(w.y, w.x);
        for (int k = 0; k < 24; ++k) {
            const double theta = -kPi + k * (2 * kPi / 24);
            const Vec2 z{c.x + m.R * std::cos(heading + theta), c.y + m.R * std::sin(heading + theta)};
            const double scale = Dot(w, w) + m.R * 2 * Length(m.A);
            EXPECT_NEAR(SurfacePressureAt(theta, w, 2 * m.A, m.R, 2.0).whole, FluidPressure(z, m, t, 2.0),
                        1e-12 * scale * 2)
                << "R " << m.R << " theta " << theta;
        }
    }
}

TEST(SurfacePressure, StagnationAndSideValues)
{
    // R = 1, rho = 1, W = (1, 0) steady: 1/2 at the stagnation points, -3/2 at the sides.
    for (const auto& [theta, expected] : {std::pair{0.0, 0.5}, {kPi, 0.5}, {kPi / 2, -1.5}, {-kPi / 2, -1.5}}) {
        const flow::SurfacePressure p = SurfacePressureAt(theta, {1, 0}, {0, 0}, 1);
        EXPECT_NEAR(p.steady, expected, 1e-15) << theta;
        EXPECT_EQ(p.whole, p.steady) << theta;
    }
    // Accelerating along W: the front is pushed, the rear pulled, by rho R |W'|.
    EXPECT_NEAR(SurfacePressureAt(0, {2, 0}, {0.5, 0}, 4, 3).whole, 0.5 * 3 * 4 + 3 * 4 * 0.5, 1e-12);
    EXPECT_NEAR(SurfacePressureAt(kPi, {2, 0}, {0.5, 0}, 4, 3).whole, 0.5 * 3 * 4 - 3 * 4 * 0.5, 1e-12);
}

// The surface pressure integrated around the disc, -closed integral of p n R
// dalpha, is the force -rho pi R^2 W'; the values checked independently to 40
// digits.
TEST(Force, IsTheSurfacePressureIntegratedAroundTheDisc)
{
    const struct {
        double R, rho;
        Vec2 W, accelerationOfW;
        Vec2 force;
    } rows[] = {
        {0.5, 1000, {2.6, 0}, {1.5, 0}, {-1178.0972451, 0}},
        {0.8, 1.3, {0.66, 1.66}, {-1.2, 1.8}, {3.13656610534, -4.70484915802}},
        {30, 1, {4, -3}, {0, 0}, {0, 0}},  // d'Alembert's paradox
        {7, 2, {0, 0}, {0.2, 0.4}, {-2 * kPi * 49 * 0.2, -2 * kPi * 49 * 0.4}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(testing::Message() << "R " << row.R << " rho " << row.rho);
        const Motion m{{10, 20}, row.W, 0.5 * row.accelerationOfW, row.R};
        const Vec2 f = flow::Force(m, row.rho);
        const double scale = std::fmax(Length(row.force), 1.0);
        EXPECT_NEAR(f.x, row.force.x, 1e-10 * scale);
        EXPECT_NEAR(f.y, row.force.y, 1e-10 * scale);

        const double heading = (row.W.x == 0 && row.W.y == 0) ? 0.0 : std::atan2(row.W.y, row.W.x);
        const int n = 256;  // the trapezoidal rule is exact to rounding for these periodic integrands
        Vec2 integrated{0, 0};
        for (int k = 0; k < n; ++k) {
            const double alpha = 2 * kPi * k / n;
            const Vec2 normal{std::cos(alpha), std::sin(alpha)};
            const double p = SurfacePressureAt(alpha - heading, row.W, row.accelerationOfW, row.R, row.rho).whole;
            integrated = integrated - (p * row.R * 2 * kPi / n) * normal;
        }
        EXPECT_NEAR(integrated.x, row.force.x, 1e-9 * scale);
        EXPECT_NEAR(integrated.y, row.force.y, 1e-9 * scale);
    }
    EXPECT_NEAR(flow::AddedMass(0.5, 1000), 785.39816339744831, 1e-10);
}

// The kinetic energy of the fluid outside the disc, half rho |u|^2 integrated
// over the plane with the velocity of the flow, is m_a |W|^2 / 2.
TEST(KineticEnergy, IsTheFluidsEnergyIntegratedOverThePlane)
{
    for (const Motion& m : kMotions) {
        const double t = 2.5, rho = 1.7;
        const Vec2 c = m.Centre(t), w = m.Velocity(t);
        // r = R / s maps the fluid onto 0 < s <= 1: r dr = R^2 / s^3 ds.
        const int ns = 200, na = 64;
        double sum = 0;
        for (int i = 0; i < ns; ++i) {
            const double s = (i + 0.5) / ns;  // midpoints: the integrand is smooth in s
            const double r = m.R / s;
            double ring = 0;
            for (int k = 0; k < na; ++k) {
                const double alpha = 2 * kPi * k / na;
                const Vec2 u = flow::FluidVelocity({c.x + r * std::cos(alpha), c.y + r * std::sin(alpha)}, c, w, m.R);
                ring += Dot(u, u) * (2 * kPi / na);
            }
            sum += ring * (m.R * m.R / (s * s * s)) / ns;
        }
        const double integrated = 0.5 * rho * sum;
        const double expected = flow::KineticEnergy(m, t, rho);
        EXPECT_NEAR(integrated, expected, 1e-6 * std::fmax(expected, 1e-300)) << "R " << m.R;
        EXPECT_NEAR(expected, 0.5 * rho * kPi * m.R * m.R * Dot(w, w), 1e-12 * std::fmax(expected, 1e-300));
    }
}
