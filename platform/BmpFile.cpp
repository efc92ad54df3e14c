/*
 * Builds a BMP file in memory from a bitmap's 32-bit pixels. The sizes are worked out first,
 * because the headers state them ahead of the pixel data. The headers are then appended field by
 * field, and the pixel area is added as zeros and filled in place.
 */
#include "platform/BmpFile.h"

namespace platform {

namespace {

constexpr std::uint32_t kFileHeaderSize = 14;
constexpr std::uint32_t kInfoHeaderSize = 40;
constexpr std::uint32_t kPixelsPerMetre = 3780;  // 96 dots per inch

// Low byte first, the order BMP uses for its numbers whatever the machine's own: 0x4D42 goes out
// as 0x42, 0x4D.
void Put16(std::vector<std::uint8_t>& out, std::uint32_t value)
{
    out.push_back(static_cast<std::uint8_t>(value & 0xFF));
    out.push_back(static_cast<std::uint8_t>((value >> 8) & 0xFF));
}

void Put32(std::vector<std::uint8_t>& out, std::uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        out.push_back(static_cast<std::uint8_t>((value >> (8 * i)) & 0xFF));
}

}  // namespace

std::vector<std::uint8_t> BmpFileBytes(const TBitmap& bitmap)
{
    const std::uint32_t* pixels = bitmap.Bits();
    // Without pixels both become 0, so imageSize is 0 and the copying loop never runs.
    const int width = pixels ? bitmap.Width() : 0;
    const int height = pixels ? bitmap.Height() : 0;
    // Rounds up to a multiple of 4: a width of 5 needs 15 bytes and takes 16.
    const std::size_t rowBytes = (static_cast<std::size_t>(width) * 3 + 3) / 4 * 4;
    const auto imageSize = static_cast<std::uint32_t>(rowBytes * static_cast<std::size_t>(height));
    std::vector<std::uint8_t> bytes;
    bytes.reserve(kFileHeaderSize + kInfoHeaderSize + imageSize);
    Put16(bytes, 0x4D42);  // "BM"
    Put32(bytes, kFileHeaderSize + kInfoHeaderSize + imageSize);
    Put32(bytes, 0);
    Put32(bytes, kFileHeaderSize + kInfoHeaderSize);
    Put32(bytes, kInfoHeaderSize);
    Put32(bytes, static_cast<std::uint32_t>(bitmap.Width()));
    Put32(bytes, static_cast<std::uint32_t>(bitmap.Height()));
    Put16(bytes, 1);  // planes
    Put16(bytes, 24);  // bits per pixel
    Put32(bytes, 0);  // uncompressed
    Put32(bytes, imageSize);
    Put32(bytes, kPixelsPerMetre);
    Put32(bytes, kPixelsPerMetre);
    Put32(bytes, 0);  // colours used
    Put32(bytes, 0);  // colours important
    // The zeros stay as each row's padding, since the loop writes only 3 * width bytes of it.
    bytes.resize(bytes.size() + imageSize, 0);
    std::uint8_t* out = bytes.data() + kFileHeaderSize + kInfoHeaderSize;
    for (int y = height - 1; y >= 0; --y, out += rowBytes) {
        const std::uint32_t* row = pixels + static_cast<std::size_t>(y) * static_cast<std::size_t>(width);
        for (int x = 0; x < width; ++x) {
            out[3 * x] = static_cast<std::uint8_t>(row[x] & 0xFF);
            out[3 * x + 1] = static_cast<std::uint8_t>((row[x] >> 8) & 0xFF);
            out[3 * x + 2] = static_cast<std::uint8_t>((row[x] >> 16) & 0xFF);
        }
    }
    return bytes;
}

}  // namespace platform
