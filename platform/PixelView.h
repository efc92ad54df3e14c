#pragma once

#include <cstdint>

namespace platform {

// Pixels in the RGB32 word layout (0xFFRRGGBB), row by row: pixel (x, y) is
// bits[y * stride + x] for 0 <= x < width and 0 <= y < height.
struct PixelView {
    std::uint32_t* bits = nullptr;
    int stride = 0;  // in pixels
    int width = 0;
    int height = 0;
};

}  // namespace platform
