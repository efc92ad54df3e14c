#pragma once

#include "platform/TBitmap.h"

namespace render {

// A vertical line through x and a horizontal one through y across the whole
// drawing area, whose control size (not the bitmap's) is given. With draw
// false the canvas is not touched.
void DrawAxes(platform::TBitmap& bitmap, int x, int y, platform::TColor colour, bool draw, int width, int areaWidth,
              int areaHeight);

}  // namespace render
