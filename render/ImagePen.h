#pragma once

#include "platform/TImage.h"

namespace render {

// The pen of the drawing area's canvas, for the shafts of the vectors.
void SetImagePen(platform::TImage& image, int width, platform::TColor colour);

// A vector's shaft from (fromX, fromY) to (toX, toY), with the pen the canvas
// holds; the end pixel is left unpainted.
void DrawShaft(platform::TImage& image, int fromX, int fromY, int toX, int toY);

}  // namespace render
