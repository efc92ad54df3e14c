#pragma once

#include "platform/TImage.h"

namespace render {

// The pen of the drawing area's canvas, for the shafts of the vectors.
void SetImagePen(TImage& image, int width, TColor colour);

}  // namespace render
