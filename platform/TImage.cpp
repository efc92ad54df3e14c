/*
 * Stores the new control size before calling OnResize, so handlers read current values.
 */
#include "platform/TImage.h"

namespace platform {

void TImage::SetWidth(int width)
{
    width_ = width;
    if (OnResize)
        OnResize();
}

void TImage::SetHeight(int height)
{
    height_ = height;
    if (OnResize)
        OnResize();
}

}  // namespace platform
