#pragma once

#include "TImage.h"

// The pen of the drawing area's canvas, for the shafts of the vectors.
void SetImagePen(TImage& image, int width, TColor colour);

// Sets the drawing area's control height, then its width.
void SetImageSize(TImage& image, int height, int width);
