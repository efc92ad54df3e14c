#pragma once

#include "flow/Motion.h"
#include "flow/Vec2.h"

namespace flow {

// The pressure and the force of the ideal fluid, at rest far away, about the
// moving cylinder, from the unsteady Bernoulli equation
// p - p_inf = -rho (dphi/dt + |grad phi|^2 / 2) with the complex potential
// F(z) = -R^2 W / (z - C), z = x + i y in the picture's coordinates (y
// downward), lengths in pixels, time in ticks, rho the fluid's density.

// p - p_inf at z in the fluid (|z - C| >= R) at time t:
// rho R^2 Re[W' / (z - C)] + rho R^2 Re[W^2 / (z - C)^2] - rho R^4 |W|^2 / (2 |z - C|^4),
// W' = 2 A the acceleration. Infinite or NaN at the centre.
double FluidPressure(Vec2 z, const Motion& motion, double t, double rho = 1);

// p - p_inf on the cylinder's surface at the angle theta (radians) from the
// direction of the velocity W (from the x axis when W is 0), growing as the
// picture's angles do (clockwise on the screen, y being downward): the steady
// part rho |W|^2 (1 - 4 sin^2 theta) / 2, and the whole, which adds the
// acceleration's rho R W'.n with n the outward normal there.
struct SurfacePressure {
    double steady;
    double whole;
};
SurfacePressure SurfacePressureAt(double theta, Vec2 W, Vec2 accelerationOfW, double R, double rho = 1);

// The added mass of the cylinder per unit length, rho pi R^2: the mass of the
// fluid it displaces.
double AddedMass(double R, double rho = 1);

// The force of the fluid on the cylinder per unit length, -m_a W': zero while
// the velocity is constant (d'Alembert's paradox).
Vec2 Force(const Motion& motion, double rho = 1);

// The fluid's kinetic energy per unit length at time t, m_a |W|^2 / 2.
double KineticEnergy(const Motion& motion, double t, double rho = 1);

}  // namespace flow
