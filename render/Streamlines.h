#pragma once

#include <functional>

#include "platform/TBitmap.h"

namespace render {

// What the streamline family depends on besides its arguments: the cylinder
// radius and the motion the user picked, at the animation time.
struct FlowState {
    int Radius = 0;
    double Speed = 0, SpeedX = 0, SpeedY = 0;
    double Accel = 0, AccelX = 0, AccelY = 0;
    double Heading = 0;  // degrees, clockwise on screen
    double Time = 0;     // ticks
};

// Draws the dotted streamline family of a cylinder placed at (cx, cy): for
// each member n = N, N-1, ... while n > 1, two circles through the cylinder's
// centre at the flow's time that touch the line of motion there, each only
// where it lies outside the cylinder. density() gives the density factor; it
// is asked before the first point and not at all when no point is computed.
void DrawStreamlines(platform::TBitmap& bitmap, int cx, int cy, platform::TColor colour, float count, int width,
                     const FlowState& flow, const std::function<int()>& density);

}  // namespace render
