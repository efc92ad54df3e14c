#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace platform {

// The pixels of lines of a one-pixel pen, gathered line by line to be painted
// at once (TCanvas::PaintMask): one bit for each pixel of a picture, set
// while some line added and not removed paints it. The lines are the
// canvas's, pixel for pixel.
class PixelMask {
public:
    // Sizes the mask to a picture, with no line in it.
    void Reset(int width, int height);
    int Width() const { return width_; }
    int Height() const { return height_; }

    // Adds the line the canvas's LineTo paints from (x0, y0) to (x1, y1), the
    // end excluded, as far as it lies inside the picture; false when none of
    // it does (nothing was added).
    bool Add(int x0, int y0, int x1, int y1);
    // Takes out one line added before with the same ends.
    void Remove(int x0, int y0, int x1, int y1);

    bool Test(int x, int y) const;

    static constexpr int kWordBits = 64;
    int WordsPerRow() const { return words_; }
    // The bits of row y, pixel x in bit x % 64 of word x / 64; bits past the
    // width are clear.
    const std::uint64_t* Row(int y) const { return bits_.data() + static_cast<std::size_t>(y) * words_; }

private:
    // Calls f(x, y) for the pixels of the line inside the picture; false when
    // there are none.
    template <class F>
    bool ForEachPixel(int x0, int y0, int x1, int y1, F f) const;

    int width_ = 0, height_ = 0, words_ = 0;
    std::vector<std::uint64_t> bits_;
    std::vector<std::uint32_t> lines_;  // per pixel, the lines that paint it
};

}  // namespace platform
