#pragma once

#include "flow/Vec2.h"

namespace flow {

// The cylinder's motion: radius R, centre C(t) = P + V t + A t^2 and velocity
// W(t) = V + 2 A t, with t in ticks.
struct Motion {
    Vec2 P;
    Vec2 V;
    Vec2 A;
    double R = 0;

    Vec2 Centre(double t) const { return P + t * V + (t * t) * A; }
    Vec2 Velocity(double t) const { return V + (2 * t) * A; }
};

// The motion as the user picked it, the one record of it that the scene keeps
// and the drawing reads: the placing point and the radius in pixels, the speed
// and the acceleration with their components (y downward) in pixels per tick
// and per tick squared, the heading in degrees and the time in ticks.
struct PickedMotion {
    int CylinderX = 0;
    int CylinderY = 0;
    int Radius = 0;
    double Speed = 0.0, SpeedX = 0.0, SpeedY = 0.0;
    double Accel = 0.0, AccelX = 0.0, AccelY = 0.0;
    double Heading = 0.0;
    double Time = 0.0;
};

// The kinematics of a picked motion: P the placing point, V and A its
// components, R its radius.
Motion MotionOf(const PickedMotion& picked);

// The velocity at z of the ideal fluid at rest at infinity about a cylinder of
// radius R with centre c moving with velocity w: conj(R^2 w / (z - c)^2) with
// z = x + i y. Meant for z outside the cylinder; infinite or NaN at z = c.
Vec2 FluidVelocity(Vec2 z, Vec2 c, Vec2 w, double R);

// Carries a fluid particle from time t0 to t1 (t1 > t0, normally one tick) by
// classical fourth-order Runge-Kutta. The sub-steps are short enough that the
// centre moves at most 1/20 of the flow's length scale at the particle in each:
// the radius near the cylinder, the particle's distance from the centre
// further out. A result that rounding put inside the cylinder is moved out
// radially onto its surface, so a particle outside stays outside.
Vec2 Carry(Vec2 p, const Motion& motion, double t0, double t1);

}  // namespace flow
