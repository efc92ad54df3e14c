#include "render/ImagePen.h"

namespace render {

void SetImagePen(TImage& image, int width, TColor colour)
{
    TCanvas& canvas = image.Canvas();
    canvas.Pen.Width = width;
    canvas.Pen.Color = colour;
}

}  // namespace render
