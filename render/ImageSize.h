#pragma once

#include "platform/TImage.h"

namespace render {

// Sets the drawing area's control height, then its width.
void SetImageSize(platform::TImage& image, int height, int width);

}  // namespace render
