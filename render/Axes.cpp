/*
 * Draws two crossing lines with a pen it sets itself.
 */
#include "render/Axes.h"

namespace render {

void DrawAxes(platform::TBitmap& bitmap, int x, int y, platform::TColor colour, bool draw, int width, int areaWidth,
              int areaHeight)
{
    if (!draw)
        return;
    platform::TCanvas& canvas = bitmap.Canvas();
    canvas.Pen.Color = colour;
    canvas.Pen.Width = width;
    canvas.MoveTo(x, 0);
    // LineTo leaves its end pixel unpainted, so this still covers row areaHeight - 1.
    canvas.LineTo(x, areaHeight);
    canvas.MoveTo(0, y);
    canvas.LineTo(areaWidth, y);
}

}  // namespace render
