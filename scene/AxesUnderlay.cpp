#include "scene/AxesUnderlay.h"

#include <algorithm>
#include <cstdint>

#include "render/Axes.h"

using platform::TBitmap;

namespace scene {

const TBitmap& AxesUnderlay::Base(const TBitmap& background, const Axes& axes)
{
    const Key key{background.Generation(), background.Width(), background.Height(), axes};
    if (!asked_ || !(*asked_ == key)) {
        asked_ = key;
        built_ = false;
        // The pixels to build in are found now rather than by the tick that
        // builds: the first writing of a new block of a picture's size faults
        // in each of its pages, which costs that tick more than the rest of
        // its drawing. Once of the background's size they are kept, and a
        // build copies into them.
        if (base_.Width() != background.Width() || base_.Height() != background.Height())
            base_.Assign(background);
        return background;
    }
    if (!built_) {
        built_ = true;
        usable_ = axes.areaWidth > 0 && axes.areaHeight > 0 && background.Bits() && FillKeepsOff(background, axes);
        base_.Assign(background);
        if (usable_)
            render::DrawAxes(base_, axes.x, axes.y, axes.colour, true, 1, axes.areaWidth, axes.areaHeight);
    }
    return usable_ ? base_ : background;
}

bool AxesUnderlay::FillKeepsOff(const TBitmap& background, const Axes& axes)
{
    if (!axes.fillBorder)
        return true;
    const platform::TColor border = *axes.fillBorder;
    if (axes.colour == border)
        return false;
    const std::uint32_t* bits = background.Bits();
    const int width = background.Width(), height = background.Height();
    const auto pixel = [bits, width](int x, int y) {
        return platform::FromPixel(bits[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + x]);
    };
    if (axes.x >= 0 && axes.x < width)
        for (int y = 0; y < std::min(height, axes.areaHeight); ++y)
            if (pixel(axes.x, y) == border)
                return false;
    if (axes.y >= 0 && axes.y < height)
        for (int x = 0; x < std::min(width, axes.areaWidth); ++x)
            if (pixel(x, axes.y) == border)
                return false;
    return true;
}

}  // namespace scene
