/*
 * Draws the circle and reports the area it covers, so both functions need the same centre, width
 * and radius.
 */
#include "render/Cylinder.h"

#include <cmath>
#include <cstdint>

#include "render/DrawingMath.h"

namespace render {

void DrawCylinder(platform::TBitmap& bitmap, int x, int y, platform::TColor colour, bool fill, int width, int radius)
{
    platform::TCanvas& canvas = bitmap.Canvas();
    canvas.Pen.Color = colour;
    canvas.Pen.Width = width;
    // In 64 bits x - r and x + r cannot overflow; Trunc32 then saturates them.
    const std::int64_t r = radius;
    canvas.Ellipse(Trunc32(x - r), Trunc32(y - r), Trunc32(x + r), Trunc32(y + r));
    if (fill) {
        canvas.Brush.Color = colour;
        // The fill spreads until it meets colour, so the outline must come first.
        canvas.FloodFill(x, y, colour, platform::FillStyle::Border);
    }
}

platform::MaskHole CylinderHole(int x, int y, int width, int radius)
{
    const double r = std::fabs(static_cast<double>(radius));
    return {x - 0.5, y - 0.5, r + width / 2};
}

}  // namespace render
