#pragma once

#include <algorithm>
#include <cstdint>
#include <memory>
#include <ostream>
#include <vector>

#include "platform/TBitmap.h"
#include "platform/TColor.h"

// A pixel's place, compared and printed by value.
class PixelPoint {
public:
    constexpr PixelPoint() = default;
    constexpr PixelPoint(int x, int y) : x_(x), y_(y) {}
    constexpr int x() const { return x_; }
    constexpr int y() const { return y_; }
    constexpr PixelPoint operator+(PixelPoint o) const { return {x_ + o.x_, y_ + o.y_}; }
    constexpr PixelPoint operator-(PixelPoint o) const { return {x_ - o.x_, y_ - o.y_}; }
    constexpr bool operator==(const PixelPoint&) const = default;

private:
    int x_ = 0;
    int y_ = 0;
};

inline void PrintTo(PixelPoint p, std::ostream* out)
{
    *out << "(" << p.x() << ", " << p.y() << ")";
}

// A width and a height, compared and printed by value.
struct PixelSize {
    int width = 0;
    int height = 0;
    bool operator==(const PixelSize&) const = default;
};

inline void PrintTo(PixelSize s, std::ostream* out)
{
    *out << s.width << " x " << s.height;
}

// A copy of a bitmap's pixels, apart from any later drawing, compared by
// value: the core's tests hold pictures in it where the desktop's hold
// Qt's images. Pixels are the bitmap's RGB32 words (0xFFRRGGBB).
class PixelCopy {
public:
    PixelCopy() = default;
    PixelCopy(int width, int height, std::uint32_t fill = 0xFFFFFFFFu)
        : width_(width > 0 && height > 0 ? width : 0), height_(width > 0 && height > 0 ? height : 0),
          words_(static_cast<std::size_t>(width_) * height_, fill)
    {
    }

    int width() const { return width_; }
    int height() const { return height_; }
    PixelSize size() const { return {width_, height_}; }
    bool isNull() const { return words_.empty(); }
    std::uint32_t pixel(int x, int y) const { return words_[static_cast<std::size_t>(y) * width_ + x]; }
    void setPixel(int x, int y, std::uint32_t word) { words_[static_cast<std::size_t>(y) * width_ + x] = word; }
    void fill(std::uint32_t word) { words_.assign(words_.size(), word); }
    bool contains(PixelPoint p) const { return p.x() >= 0 && p.y() >= 0 && p.x() < width_ && p.y() < height_; }
    const std::uint32_t* row(int y) const { return words_.data() + static_cast<std::size_t>(y) * width_; }
    std::uint32_t* row(int y) { return words_.data() + static_cast<std::size_t>(y) * width_; }

    bool operator==(const PixelCopy& other) const = default;

private:
    int width_ = 0;
    int height_ = 0;
    std::vector<std::uint32_t> words_;
};

inline PixelCopy CorePixelsOf(const platform::TBitmap& bitmap)
{
    PixelCopy copy(bitmap.Width(), bitmap.Height());
    if (const std::uint32_t* bits = bitmap.Bits())
        for (int y = 0; y < copy.height(); ++y)
            std::copy_n(bits + static_cast<std::size_t>(y) * bitmap.Width(), copy.width(), copy.row(y));
    return copy;
}

// How many pixels of the copy have the colour.
inline int CountPixels(const PixelCopy& pixels, platform::TColor colour)
{
    int n = 0;
    for (int y = 0; y < pixels.height(); ++y)
        for (int x = 0; x < pixels.width(); ++x)
            n += platform::FromPixel(pixels.pixel(x, y)) == colour;
    return n;
}

// A blank bitmap of the given size.
inline std::unique_ptr<platform::TBitmap> SizedBitmap(int width, int height)
{
    auto bitmap = std::make_unique<platform::TBitmap>();
    bitmap->SetWidth(width);
    bitmap->SetHeight(height);
    return bitmap;
}

// A colour of its own for every pixel of a small picture.
inline platform::TColor DistinctColour(int x, int y)
{
    return platform::RGBColor(x * 5 + 3, y * 7 + 1, (x * 13 + y * 29) & 0xFF);
}

// A bitmap with every pixel in its own colour, drawn through its canvas.
inline std::unique_ptr<platform::TBitmap> PaintedBitmap(int width, int height)
{
    auto bitmap = SizedBitmap(width, height);
    platform::TCanvas& canvas = bitmap->Canvas();
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            canvas.Pen.Color = DistinctColour(x, y);
            canvas.MoveTo(x, y);
            canvas.LineTo(x + 1, y);
        }
    return bitmap;
}
