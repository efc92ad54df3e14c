#pragma once

#include <vector>

#include "flow/FrameStreamlines.h"
#include "platform/TBitmap.h"

namespace render {

// The lines of the stream past the cylinder, each a dotted polyline in the
// given colour and pen width through its points less the camera offset,
// rounded to the nearest pixels; each line starts its dot pattern afresh.
void DrawFrameStreamlines(platform::TBitmap& bitmap, const flow::FrameStreamlines& stream, flow::Vec2 offset,
                          platform::TColor colour, int width);

// A small solid cross, arms of 3 pixels, one pixel wide, on the pixel
// nearest to each point less the offset.
void DrawStagnationCrosses(platform::TBitmap& bitmap, const std::vector<flow::Vec2>& points, flow::Vec2 offset,
                           platform::TColor colour);

}  // namespace render
