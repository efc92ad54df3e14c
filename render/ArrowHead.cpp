/*
 * Finds the two barb ends by trigonometry, then draws both from the tip, changing the canvas's pen
 * colour and width.
 */
#include "render/ArrowHead.h"

#include <cmath>

#include "render/DrawingMath.h"
#include "platform/Extended.h"

namespace render {

using platform::Extended;

void DrawArrowHead(platform::TBitmap& bitmap, platform::TColor colour, float x, float y, float angle, bool draw,
                   int width)
{
    if (!draw)
        return;
    const Extended a = angle;
    // The tip is added before truncation, so its fraction counts. From (100, 50) at angle 0 the
    // barbs end at (110, 53) and (110, 46).
    const int x1 = Trunc32(std::cos(DegreesToRadians(a + 20)) * Extended(11) + x);
    const int x2 = Trunc32(std::cos(DegreesToRadians(a - 20)) * Extended(11) + x);
    const int y1 = Trunc32(std::sin(DegreesToRadians(a + 20)) * Extended(11) + y);
    const int y2 = Trunc32(std::sin(DegreesToRadians(a - 20)) * Extended(11) + y);

    platform::TCanvas& canvas = bitmap.Canvas();
    canvas.Pen.Color = colour;
    canvas.Pen.Width = width;
    const int tipX = Trunc32(x);
    const int tipY = Trunc32(y);
    canvas.MoveTo(tipX, tipY);
    canvas.LineTo(x1, y1);
    canvas.MoveTo(tipX, tipY);
    canvas.LineTo(x2, y2);
}

}  // namespace render
