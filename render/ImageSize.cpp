/*
 * Both sizes are int, so swapped arguments would still compile.
 */
#include "render/ImageSize.h"

namespace render {

void SetImageSize(platform::TImage& image, int height, int width)
{
    image.SetHeight(height);
    image.SetWidth(width);
}

}  // namespace render
