/*
 * Draws streamlines and stagnation crosses straight onto the bitmap's canvas. Each function sets
 * the pen's colour, width and style itself, so neither depends on the other having run, and each
 * leaves its pen behind.
 */
#include "render/FrameStreamlines.h"

#include <cmath>

#include "render/Particles.h"

using platform::PenStyle;
using platform::TBitmap;
using platform::TCanvas;
using platform::TColor;

namespace render {

void DrawFrameStreamlines(TBitmap& bitmap, const flow::FrameStreamlines& stream, flow::Vec2 offset, TColor colour,
                          int width)
{
    TCanvas& canvas = bitmap.Canvas();
    canvas.Pen.Color = colour;
    canvas.Pen.Width = width;
    canvas.Pen.Style = PenStyle::Dot;
    for (const auto& line : stream.lines) {
        // Reset for each line, so no stroke joins two lines; an empty line paints nothing.
        bool first = true;
        for (const flow::Vec2 p : line) {
            const int x = NearestPixel(p.x - offset.x), y = NearestPixel(p.y - offset.y);
            if (first)
                canvas.MoveTo(x, y);
            else
                canvas.LineTo(x, y);
            first = false;
        }
    }
}

// No camera offset is taken off here, so points and centre must already be in bitmap pixels.
void DrawStagnationCrosses(TBitmap& bitmap, const std::vector<flow::Vec2>& points, flow::Vec2 centre, TColor colour)
{
    TCanvas& canvas = bitmap.Canvas();
    canvas.Pen.Color = colour;
    canvas.Pen.Width = 1;
    canvas.Pen.Style = PenStyle::Solid;
    constexpr int kArm = 6;
    // The cross's pixels lie at least kOut - kArm - 0.71 beyond the surface.
    constexpr double kOut = kArm + 2;
    for (const flow::Vec2 p : points) {
        const double dx = p.x - centre.x, dy = p.y - centre.y;
        const double r = std::hypot(dx, dy);
        // Scales the vector from the centre to 8 pixels: at r = 50 the factor is 0.16. The test
        // avoids dividing by zero.
        const double out = r > 0 ? kOut / r : 0;
        const int x = NearestPixel(p.x + dx * out), y = NearestPixel(p.y + dy * out);
        canvas.MoveTo(x - kArm, y);
        // The extra 1 makes up for the unpainted end pixel, so the arms span x - 6 to x + 6.
        canvas.LineTo(x + kArm + 1, y);
        canvas.MoveTo(x, y - kArm);
        canvas.LineTo(x, y + kArm + 1);
    }
}

}  // namespace render
