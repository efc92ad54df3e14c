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

// A solid cross, arms of 6 pixels, one pixel wide, beside each point of the
// cylinder's surface about the centre: on the pixel nearest to the point
// moved 8 pixels further out from the centre, so that no pixel of the cross
// falls on the disc and it shows on a projector. A point at the centre (a
// cylinder of radius 0) has its cross on it.
void DrawStagnationCrosses(platform::TBitmap& bitmap, const std::vector<flow::Vec2>& points, flow::Vec2 centre,
                           platform::TColor colour);

}  // namespace render
