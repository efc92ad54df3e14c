#include "render/FrameStreamlines.h"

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
    const TCanvas::Exclusive exclusive(canvas);
    for (const auto& line : stream.lines) {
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

void DrawStagnationCrosses(TBitmap& bitmap, const std::vector<flow::Vec2>& points, flow::Vec2 offset, TColor colour)
{
    TCanvas& canvas = bitmap.Canvas();
    canvas.Pen.Color = colour;
    canvas.Pen.Width = 1;
    canvas.Pen.Style = PenStyle::Solid;
    constexpr int kArm = 3;
    for (const flow::Vec2 p : points) {
        const int x = NearestPixel(p.x - offset.x), y = NearestPixel(p.y - offset.y);
        canvas.MoveTo(x - kArm, y);
        canvas.LineTo(x + kArm + 1, y);
        canvas.MoveTo(x, y - kArm);
        canvas.LineTo(x, y + kArm + 1);
    }
}

}  // namespace render
