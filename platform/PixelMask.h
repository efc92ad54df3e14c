#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace platform {

// One bit for each pixel of a picture, set where lines of a one-pixel pen
// would paint: a drawing gathered once and painted at every later drawing
// with TCanvas::PaintMask. Its lines are the canvas's, pixel for pixel.
class PixelMask {
public:
    // Sizes the mask to a picture, every bit clear.
    void Reset(int width, int height);
    int Width() const { return width_; }
    int Height() const { return height_; }

    // As the canvas's MoveTo and LineTo of a one-pixel pen: the pixels from
    // the current position to (x, y), the end excluded, those inside the
    // picture set.
    void MoveTo(int x, int y)
    {
        x_ = x;
        y_ = y;
    }
    void LineTo(int x, int y);

    bool Test(int x, int y) const;
    // How many lines so far set a pixel inside the picture (set already or not).
    std::uint64_t Marks() const { return marks_; }

    static constexpr int kWordBits = 64;
    int WordsPerRow() const { return words_; }
    // The bits of row y, pixel x in bit x % 64 of word x / 64; bits past the
    // width are clear.
    const std::uint64_t* Row(int y) const { return bits_.data() + static_cast<std::size_t>(y) * words_; }

private:
    void Set(std::int64_t x, std::int64_t y)
    {
        bits_[static_cast<std::size_t>(y) * words_ + static_cast<std::size_t>(x / kWordBits)] |=
            std::uint64_t{1} << (x % kWordBits);
    }

    int width_ = 0, height_ = 0, words_ = 0;
    int x_ = 0, y_ = 0;
    std::uint64_t marks_ = 0;
    std::vector<std::uint64_t> bits_;
};

}  // namespace platform
