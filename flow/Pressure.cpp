/*
 * Evaluates closed formulas without keeping state: the field pressure in complex numbers, the
 * surface pressure from an angle, and force and energy both by scaling the added mass.
 */
#include "flow/Pressure.h"

#include <cmath>
#include <complex>
#include <numbers>

namespace flow {

namespace {

using Complex = std::complex<double>;

Complex ToComplex(Vec2 v)
{
    return {v.x, v.y};
}

}  // namespace

double FluidPressure(Vec2 z, const Motion& motion, double t, double rho)
{
    const double R2 = motion.R * motion.R;
    const Complex d = ToComplex(z - motion.Centre(t));
    const Complex W = ToComplex(motion.Velocity(t));
    const Complex accelerationOfW = ToComplex(2 * motion.A);
    // std::norm is the squared modulus, so d2 * d2 is |z - C|^4.
    const double d2 = std::norm(d);
    return rho * R2 * (accelerationOfW / d).real() + rho * R2 * (W * W / (d * d)).real() -
           rho * R2 * R2 * std::norm(W) / (2 * d2 * d2);
}

SurfacePressure SurfacePressureAt(double theta, Vec2 W, Vec2 accelerationOfW, double R, double rho)
{
    // Tested apart because atan2 with a negative zero x would give pi or -pi.
    const double heading = (W.x == 0 && W.y == 0) ? 0.0 : std::atan2(W.y, W.x);
    const Vec2 normal{std::cos(heading + theta), std::sin(heading + theta)};
    const double s = std::sin(theta);
    // With rho 1 and |W| 2: 2 at theta 0, -6 at a right angle.
    const double steady = 0.5 * rho * Dot(W, W) * (1 - 4 * s * s);
    return {steady, steady + rho * R * Dot(accelerationOfW, normal)};
}

double AddedMass(double R, double rho)
{
    return rho * std::numbers::pi * R * R;
}

Vec2 Force(const Motion& motion, double rho)
{
    // The acceleration 2 A is constant, so no time is needed.
    return (-AddedMass(motion.R, rho) * 2) * motion.A;
}

double KineticEnergy(const Motion& motion, double t, double rho)
{
    const Vec2 W = motion.Velocity(t);
    return 0.5 * AddedMass(motion.R, rho) * Dot(W, W);
}

}  // namespace flow
