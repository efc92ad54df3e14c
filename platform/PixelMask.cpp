/*
 * Keeps, for a picture, a count of lines per pixel and a bit that is set exactly while that count
 * is not zero. Adding and removing walk their pixels through one shared routine, so removing a
 * line with the ends it was added with undoes it exactly, even where other lines cross it. Reset
 * sizes both arrays and drops every line.
 */
#include "platform/PixelMask.h"

#include "platform/LineSteps.h"

namespace platform {

void PixelMask::Reset(int width, int height)
{
    // A picture with either side 0 or less becomes 0 by 0, so that no pixel lies inside it.
    width_ = width > 0 && height > 0 ? width : 0;
    height_ = width_ > 0 ? height : 0;
    words_ = (width_ + kWordBits - 1) / kWordBits;
    bits_.assign(static_cast<std::size_t>(words_) * static_cast<std::size_t>(height_), 0);
    lines_.assign(static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_), 0);
}

bool PixelMask::Test(int x, int y) const
{
    if (x < 0 || y < 0 || x >= width_ || y >= height_)
        return false;
    return (Row(y)[x / kWordBits] >> (x % kWordBits) & 1) != 0;
}

template <class F>
bool PixelMask::ForEachPixel(int x0, int y0, int x1, int y1, F f) const
{
    const std::int64_t dx = std::int64_t{x1} - x0, dy = std::int64_t{y1} - y0;
    // With the end excluded, a line without length paints nothing, and Walk needs a direction.
    if (dx == 0 && dy == 0)
        return false;
    const LineWalk w = Walk(x0, y0, dx, dy);
    // With both ends inside every step is; otherwise the visible ones are
    // worked out.
    const bool inside = static_cast<std::uint64_t>(x0) < static_cast<std::uint64_t>(width_) &&
                        static_cast<std::uint64_t>(x1) < static_cast<std::uint64_t>(width_) &&
                        static_cast<std::uint64_t>(y0) < static_cast<std::uint64_t>(height_) &&
                        static_cast<std::uint64_t>(y1) < static_cast<std::uint64_t>(height_);
    std::int64_t first = 0, last = w.n - 1;
    if (!inside && !VisibleSteps(w, 0, 0, w.xMajor ? width_ : height_, w.xMajor ? height_ : width_, first, last))
        return false;
    // offset(k) = (2 k m + n) div 2n, and the remainder
    std::int64_t offset = 0, error = w.n;
    if (first > 0) {
        // Worked in 128 bits: first and m can each come near 2^32, so the doubled product can pass
        // 64 bits.
        const __int128 numerator = 2 * __int128{first} * w.m + w.n;
        offset = static_cast<std::int64_t>(numerator / (2 * __int128{w.n}));
        error = static_cast<std::int64_t>(numerator % (2 * __int128{w.n}));
    }
    for (std::int64_t k = first; k <= last; ++k) {
        const std::int64_t major = w.major0 + w.majorSign * k;
        const std::int64_t minor = w.minor0 + w.minorSign * offset;
        if (w.xMajor)
            f(major, minor);
        else
            f(minor, major);
        error += 2 * w.m;
        // m is at most n, so one carry a step is enough. With n = 4 and m = 1 the offsets run 0,
        // 0, 1, 1.
        if (error >= 2 * w.n) {
            error -= 2 * w.n;
            ++offset;
        }
    }
    return true;
}

bool PixelMask::Add(int x0, int y0, int x1, int y1)
{
    return ForEachPixel(x0, y0, x1, y1, [this](std::int64_t x, std::int64_t y) {
        const std::size_t at = static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) + x;
        if (lines_[at]++ == 0)
            bits_[static_cast<std::size_t>(y) * words_ + static_cast<std::size_t>(x / kWordBits)] |=
                std::uint64_t{1} << (x % kWordBits);
    });
}

void PixelMask::Remove(int x0, int y0, int x1, int y1)
{
    ForEachPixel(x0, y0, x1, y1, [this](std::int64_t x, std::int64_t y) {
        const std::size_t at = static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) + x;
        // Other lines may still paint this pixel, so its bit is cleared with the last of them. The
        // test for zero keeps the unsigned count from wrapping.
        if (lines_[at] > 0 && --lines_[at] == 0)
            bits_[static_cast<std::size_t>(y) * words_ + static_cast<std::size_t>(x / kWordBits)] &=
                ~(std::uint64_t{1} << (x % kWordBits));
    });
}

}  // namespace platform
