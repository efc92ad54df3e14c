#pragma once

#include "platform/TBitmap.h"

namespace render {

// Two 11-pixel barbs from the tip (x, y), 20 degrees on either side of angle,
// going away from the tip in that direction (degrees, clockwise on screen).
// With draw false the canvas is not touched, not even its pen.
void DrawArrowHead(platform::TBitmap& bitmap, platform::TColor colour, float x, float y, float angle, bool draw,
                   int width);

}  // namespace render
