#pragma once

#include "platform/Rect.h"
#include "platform/TBitmap.h"

namespace render {

// A vertical line through x and a horizontal one through y across the whole
// drawing area, whose control size (not the bitmap's) is given. With draw
// false the canvas is not touched.
void DrawAxes(platform::TBitmap& bitmap, int x, int y, platform::TColor colour, bool draw, int width, int areaWidth,
              int areaHeight);

// The pixels of those axes that lie in the rectangle, and perhaps more of
// them: what DrawAxes paints there, for a picture whose axes were painted
// over inside the rectangle only. Both sizes of the area must be positive.
void DrawAxesWithin(platform::TBitmap& bitmap, int x, int y, platform::TColor colour, int width, int areaWidth,
                    int areaHeight, const platform::Rect& within);

}  // namespace render
