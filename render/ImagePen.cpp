#include "ImagePen.h"

void SetImagePen(TImage& image, int width, TColor colour)
{
    TCanvas& canvas = image.Canvas();
    canvas.Pen.Width = width;
    canvas.Pen.Color = colour;
}

void SetImageSize(TImage& image, int height, int width)
{
    image.SetHeight(height);
    image.SetWidth(width);
}
