#include "render/Axes.h"

#include <algorithm>
#include <cstdint>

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
    canvas.LineTo(x, areaHeight);
    canvas.MoveTo(0, y);
    canvas.LineTo(areaWidth, y);
}

// A pen of width w paints a square around each pixel of the line, reaching
// w pixels from it at most: the part of the line within w of the rectangle
// holds every pixel whose square can reach into it. Each part of a straight
// line along an axis paints a part of what the whole line paints, in the
// same solid colour.
void DrawAxesWithin(platform::TBitmap& bitmap, int x, int y, platform::TColor colour, int width, int areaWidth,
                    int areaHeight, const platform::Rect& within)
{
    if (within.Empty())
        return;
    platform::TCanvas& canvas = bitmap.Canvas();
    canvas.Pen.Color = colour;
    canvas.Pen.Width = width;
    const std::int64_t reach = std::max(width, 1);
    const auto part = [reach](std::int64_t from, std::int64_t to, std::int64_t length) {
        return std::pair<int, int>{static_cast<int>(std::max<std::int64_t>(0, from - reach)),
                                   static_cast<int>(std::min<std::int64_t>(length, to + reach + 1))};
    };
    const std::int64_t lastColumn = std::int64_t{within.XEnd()} - 1;
    const std::int64_t lastRow = std::int64_t{within.YEnd()} - 1;
    if (x >= std::int64_t{within.left} - reach && x <= lastColumn + reach) {
        const auto [top, bottom] = part(within.top, lastRow, areaHeight);
        if (top < bottom) {
            canvas.MoveTo(x, top);
            canvas.LineTo(x, bottom);
        }
    }
    if (y >= std::int64_t{within.top} - reach && y <= lastRow + reach) {
        const auto [left, right] = part(within.left, lastColumn, areaWidth);
        if (left < right) {
            canvas.MoveTo(left, y);
            canvas.LineTo(right, y);
        }
    }
}

}  // namespace render
