#pragma once

#include "platform/TBitmap.h"

namespace render {

// The circle of the given radius about (x, y): outlined with the pen, its
// interior covered by the canvas's current brush, and flood-filled in the
// colour on request (which leaves the brush in that colour).
void DrawCylinder(platform::TBitmap& bitmap, int x, int y, platform::TColor colour, bool fill, int width, int radius);

// The pixels that DrawCylinder may paint with a pen of the given width: the
// ellipse's pixel centres about (x - 0.5, y - 0.5), as far out as its pen
// reaches.
platform::MaskHole CylinderHole(int x, int y, int width, int radius);

}  // namespace render
