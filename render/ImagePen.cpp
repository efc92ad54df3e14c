/*
 * Strokes vector shafts on the image's canvas; SetImagePen's settings stay on it, so one call
 * serves the DrawShaft calls that follow.
 */
#include "render/ImagePen.h"

using platform::TCanvas;
using platform::TImage;

namespace render {

void SetImagePen(TImage& image, int width, platform::TColor colour)
{
    TCanvas& canvas = image.Canvas();
    canvas.Pen.Width = width;
    canvas.Pen.Color = colour;
}

void DrawShaft(TImage& image, int fromX, int fromY, int toX, int toY)
{
    TCanvas& canvas = image.Canvas();
    canvas.MoveTo(fromX, fromY);
    canvas.LineTo(toX, toY);
}

}  // namespace render
