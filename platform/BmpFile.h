#pragma once

#include <cstdint>
#include <vector>

#include "platform/TBitmap.h"

namespace platform {

// The bytes of a Windows BMP file of the bitmap: both headers, 96 dots per
// inch, 24-bit rows of blue, green and red, the bottom row first, each padded
// with zeros to a multiple of 4 bytes. A bitmap without pixels is the two
// headers alone, with its width and height.
std::vector<std::uint8_t> BmpFileBytes(const TBitmap& bitmap);

}  // namespace platform
