#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "platform/DrawnTiles.h"
#include "platform/PixelView.h"
#include "platform/Rect.h"
#include "platform/TCanvas.h"

namespace platform {

// A picture of its own pixels in the RGB32 word layout (0xFFRRGGBB), row by
// row with no gap between rows, and a canvas made on first use. Assigning
// gives the receiver a copy of the source's pixels and a fresh canvas (black
// solid pen of width 1, solid white brush, 8-point sans font).
//
// The generation names the pixels as they stand: every write moves it on (the
// canvas's drawing, a resize, an assignment, a put-back, a raw writable
// access), and no two bitmaps ever hold the same one, so a generation seen
// again means the very same pixels of the very same bitmap.
//
// The bitmap keeps the tiles its canvas drew on, for two ends. PutBack from
// the bitmap it last took its pixels from, unchanged since, writes back only
// the tiles drawn on since. And the screen asks what changed since it last
// took the picture.
class TBitmap {
public:
    TBitmap() = default;
    TBitmap(const TBitmap&) = delete;
    TBitmap& operator=(const TBitmap&) = delete;

    int Width() const { return width_; }
    int Height() const { return height_; }
    // Resizing keeps the pixels that stay inside and makes the new ones white.
    void SetWidth(int width);
    void SetHeight(int height);

    // The pixels become a copy of the source's, its size too.
    void Assign(const TBitmap& source);
    // Gives what Assign gives, pixel for pixel. When the source is the bitmap
    // last assigned or put back from, unchanged since, and every change of
    // this one since went through its canvas, only what the canvas drew is
    // written back; otherwise it is an Assign.
    void PutBack(const TBitmap& source);
    TCanvas& Canvas();

    std::uint64_t Generation() const;
    // The Width() x Height() pixels; none (null) while either side is 0. The
    // block stays where it is until the size changes.
    const std::uint32_t* Bits() const { return pixels_.empty() ? nullptr : pixels_.data(); }
    // The pixels for writing other than through the canvas: the generation
    // moves on and the records of what was drawn are lost.
    std::uint32_t* WritableBits();
    // The same for pixels about to be written whole in place of an Assign:
    // the canvas is then as fresh as Assign leaves it.
    std::uint32_t* OverwrittenBits();

    // Every pixel that may differ from the picture as it stood at the given
    // mark lies in the rectangles returned: the tiles drawn on since, when
    // the canvas drew all that changed; otherwise (the pixels taken from
    // another bitmap or resized, written other than through the canvas, or
    // the mark not the last one MarkShown gave) the whole picture.
    std::vector<Rect> ChangedSince(std::uint64_t mark) const;
    // Starts a new record of the changes and returns its mark.
    std::uint64_t MarkShown();

private:
    friend class TCanvas;  // draws on pixels_ and reports in drawn_

    void Resize(int width, int height);
    void CopyPixels(const TBitmap& source);
    bool CanPutBack(const TBitmap& source) const;
    void FreshCanvas();

    int width_ = 0;
    int height_ = 0;
    // Empty while either side is 0, so that the other side is kept apart.
    std::vector<std::uint32_t> pixels_;
    // What was drawn since; its written flag is turned into a new generation
    // when the generation is asked for.
    mutable DrawnTiles drawn_;
    mutable std::uint64_t generation_ = 0;
    // The bitmap whose pixels these were at the last Assign or PutBack, and
    // its generation then.
    const TBitmap* origin_ = nullptr;
    std::uint64_t originGeneration_ = 0;
    // The one colour of every pixel of the origin, if it has one, known for
    // the origin's generation originColourOf_; written in place of reading
    // the origin back.
    std::uint64_t originColourOf_ = 0;
    std::optional<std::uint32_t> originColour_;
    std::uint64_t mark_ = 0;
    std::unique_ptr<TCanvas> canvas_;
};

}  // namespace platform
