#include "platform/TBitmap.h"

#include <algorithm>
#include <atomic>
#include <cstring>

namespace platform {

namespace {

constexpr std::uint32_t kWhitePixel = 0xFFFFFFFFu;

// Generations come from one count for all bitmaps, so that a bitmap made
// where another was destroyed never shows that one's generation.
std::uint64_t NextGeneration()
{
    static std::atomic<std::uint64_t> last{0};
    return last.fetch_add(1, std::memory_order_relaxed) + 1;
}

// The one colour of every pixel, if there is one.
std::optional<std::uint32_t> OneColour(const std::vector<std::uint32_t>& pixels)
{
    if (pixels.empty())
        return std::nullopt;
    const std::uint32_t colour = pixels.front();
    if (std::any_of(pixels.begin(), pixels.end(), [colour](std::uint32_t pixel) { return pixel != colour; }))
        return std::nullopt;
    return colour;
}

}  // namespace

void TBitmap::SetWidth(int width)
{
    Resize(width, height_);
}

void TBitmap::SetHeight(int height)
{
    Resize(width_, height);
}

void TBitmap::Resize(int width, int height)
{
    width = std::max(width, 0);
    height = std::max(height, 0);
    if (width == width_ && height == height_)
        return;
    std::vector<std::uint32_t> resized;
    if (width > 0 && height > 0) {
        resized.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), kWhitePixel);
        if (!pixels_.empty()) {
            const int keepWidth = std::min(width, width_);
            const int keepHeight = std::min(height, height_);
            for (int y = 0; y < keepHeight; ++y)
                std::memcpy(resized.data() + static_cast<std::size_t>(y) * width,
                            pixels_.data() + static_cast<std::size_t>(y) * width_,
                            static_cast<std::size_t>(keepWidth) * sizeof(std::uint32_t));
        }
    }
    pixels_ = std::move(resized);
    width_ = width;
    height_ = height;
    origin_ = nullptr;
    drawn_.Reset(pixels_.empty() ? 0 : width_, pixels_.empty() ? 0 : height_);
    if (canvas_)
        canvas_->PixelsMoved();
}

std::uint64_t TBitmap::Generation() const
{
    if (drawn_.TakeWritten() || generation_ == 0)
        generation_ = NextGeneration();
    return generation_;
}

std::uint32_t* TBitmap::WritableBits()
{
    drawn_.Lose();
    return pixels_.empty() ? nullptr : pixels_.data();
}

std::uint32_t* TBitmap::OverwrittenBits()
{
    FreshCanvas();
    return WritableBits();
}

// Pixels of the same shape are written over rather than made anew: the
// first writing of a new block of a picture's size faults in each of its
// pages, many times the cost of the copy.
void TBitmap::CopyPixels(const TBitmap& source)
{
    if (pixels_.size() == source.pixels_.size() && width_ == source.width_) {
        if (!pixels_.empty())
            std::memcpy(pixels_.data(), source.pixels_.data(), pixels_.size() * sizeof(std::uint32_t));
    } else {
        pixels_ = source.pixels_;
        if (canvas_)
            canvas_->PixelsMoved();
    }
    width_ = source.width_;
    height_ = source.height_;
    drawn_.Reset(pixels_.empty() ? 0 : width_, pixels_.empty() ? 0 : height_);
}

// The pixels can be put back when they were the source's at the last
// assignment, the source is unchanged since, and every change here since
// went through the canvas.
bool TBitmap::CanPutBack(const TBitmap& source) const
{
    return origin_ == &source && originGeneration_ == source.Generation() && !pixels_.empty() &&
        width_ == source.width_ && height_ == source.height_ && !drawn_.Lost(DrawnTiles::SinceOrigin);
}

// The canvas object is kept, so references to it stay valid, but its state
// is that of a new one.
void TBitmap::FreshCanvas()
{
    if (canvas_) {
        canvas_->Pen = TPen{};
        canvas_->Brush = TBrush{};
        canvas_->Font = TFont{};
        canvas_->MoveTo(0, 0);
    }
}

void TBitmap::Assign(const TBitmap& source)
{
    if (&source == this)
        return;
    CopyPixels(source);
    // The pixels are now the source's.
    drawn_.Clear(DrawnTiles::SinceOrigin);
    origin_ = &source;
    originGeneration_ = source.Generation();
    FreshCanvas();
}

void TBitmap::PutBack(const TBitmap& source)
{
    if (&source == this)
        return;
    if (!CanPutBack(source)) {
        Assign(source);
        return;
    }
    // A blank picture is mostly one colour: writing it spares reading the
    // source, whose rows are as scattered as the picture's.
    if (originColourOf_ != originGeneration_) {
        originColourOf_ = originGeneration_;
        originColour_ = OneColour(source.pixels_);
    }
    std::uint32_t* to = pixels_.data();
    const std::uint32_t* from = source.pixels_.data();
    drawn_.TakeSinceOrigin([&](const Rect& r) {
        for (int y = r.top; y < r.YEnd(); ++y) {
            const std::size_t at = static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) + r.left;
            if (originColour_)
                std::fill_n(to + at, r.width, *originColour_);
            else
                std::memcpy(to + at, from + at, static_cast<std::size_t>(r.width) * sizeof(std::uint32_t));
        }
    });
    FreshCanvas();
}

TCanvas& TBitmap::Canvas()
{
    if (!canvas_)
        canvas_ = std::make_unique<TCanvas>(*this);
    return *canvas_;
}

std::vector<Rect> TBitmap::ChangedSince(std::uint64_t mark) const
{
    if (mark != mark_ || drawn_.Lost(DrawnTiles::SinceShown))
        return {Rect{0, 0, pixels_.empty() ? 0 : width_, pixels_.empty() ? 0 : height_}};
    return drawn_.Rects(DrawnTiles::SinceShown);
}

std::uint64_t TBitmap::MarkShown()
{
    drawn_.Clear(DrawnTiles::SinceShown);
    return ++mark_;
}

}  // namespace platform
