#pragma once

#include <vector>

#include "flow/Vec2.h"

namespace flow {

// The streamlines of the stream past the cylinder, as seen from the cylinder:
// with x' along the velocity w and y' across it, both from the centre c, the
// stream function is psi = y' (1 - R^2 / (x'^2 + y'^2)).
struct FrameStreamlines {
    // Lines psi = spacing * k, each a polyline of points on the exact curve
    // (to 1e-9 px) whose chords stay within 0.25 px of it. Level 0 gives the
    // dividing streamline's two rays y' = 0, |x'| >= R, from the stagnation
    // points outward; its rest, the cylinder's surface, is the cylinder's own
    // outline and is not repeated. Every level whose line meets the area is
    // there, each as one polyline running in the direction of w, clipped to
    // the part whose x' lies within the area's x' range (widened by a pixel).
    // No lines when w is zero or a value is not finite.
    std::vector<std::vector<Vec2>> lines;
    // The stagnation points, c - R w/|w| (the rear) and c + R w/|w| (the
    // front); empty when w is zero.
    std::vector<Vec2> stagnation;
};

FrameStreamlines StreamlinesPastCylinder(Vec2 c, Vec2 w, double R, const Rect& area, double spacing);

// The stream function at z for the cylinder of radius R about c moving with w
// (zero when w is zero).
double StreamFunction(Vec2 z, Vec2 c, Vec2 w, double R);

}  // namespace flow
