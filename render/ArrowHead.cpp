#include "render/ArrowHead.h"

#include <cmath>

#include "render/DrawingMath.h"

namespace render {

void DrawArrowHead(platform::TBitmap& bitmap, platform::TColor colour, float x, float y, float angle, bool draw,
                   int width)
{
    if (!draw)
        return;
    const long double a = angle;
    const int x1 = Trunc32(std::cos(DegreesToRadians(a + 20)) * 11.0L + x);
    const int x2 = Trunc32(std::cos(DegreesToRadians(a - 20)) * 11.0L + x);
    const int y1 = Trunc32(std::sin(DegreesToRadians(a + 20)) * 11.0L + y);
    const int y2 = Trunc32(std::sin(DegreesToRadians(a - 20)) * 11.0L + y);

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
