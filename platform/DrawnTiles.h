#pragma once

#include <algorithm>
#include <cstdint>
#include <utility>
#include <vector>

#include "platform/Rect.h"

namespace platform {

// What drawing touched on a picture, kept for two readers at once: the
// bitmap, which puts back what was drawn since its pixels were another
// bitmap's, and the screen, which compares only what changed since it last
// took the picture. The picture is cut into tiles of 32 x 16 pixels from its
// top left corner, and each tile keeps, for each reader, the rectangle around
// what was drawn in it: a line across the picture stays a line.
//
// Each reader's record is either known or lost, which stands for the whole
// picture. A record is lost when the pixels change in a way the canvas does
// not report: resized, taken from another bitmap, or written through a raw
// access; the bitmap tells so by Lose. Whether anything at all was written
// since the bitmap last asked is kept too, for the bitmap's generation.
class DrawnTiles {
public:
    static constexpr int kWidth = 32;
    static constexpr int kHeight = 16;
    enum Record : std::uint8_t { SinceOrigin = 1, SinceShown = 2 };

    // Sizes the tiles to a picture; both records lost.
    void Reset(int width, int height);

    // Adds to both records the rectangle [x1, x2] x [y1, y2], which lies
    // inside the picture.
    void Add(int x1, int y1, int x2, int y2)
    {
        written_ = true;
        const int c1 = x1 >> kColumnShift, c2 = x2 >> kColumnShift;
        const int r1 = y1 >> kRowShift, r2 = y2 >> kRowShift;
        if (c1 == c2 && r1 == r2) {
            tiles_[static_cast<std::size_t>(r1) * columns_ + c1].Grow(x1 & kColumnMask, y1 & kRowMask,
                                                                     x2 & kColumnMask, y2 & kRowMask);
            return;
        }
        AddAcross(x1, y1, x2, y2);
    }

    // What a new record starts from: nothing drawn, nothing lost.
    void Clear(Record record);
    bool Lost(Record record) const { return (lost_ & record) != 0; }
    // Both records lost, as when the pixels were replaced.
    void Lose()
    {
        written_ = true;
        lost_ = SinceOrigin | SinceShown;
    }

    // The rectangles of a record, in pixels, top band first: of each tile
    // what was drawn in it, neighbours of a band that meet and span the same
    // rows made one. The record must not be lost.
    std::vector<Rect> Rects(Record record) const;
    // Calls copy(rectangle) for the rectangles of SinceOrigin and moves them
    // to SinceShown: what is put back there changes the picture again.
    template <class Copy>
    void TakeSinceOrigin(Copy copy)
    {
        for (const Rect& r : Rects(SinceOrigin)) {
            copy(r);
            written_ = true;
        }
        for (Tile& tile : tiles_) {
            tile.shown.Grow(tile.origin);
            tile.origin = Box{};
        }
    }

    // Whether anything was added or lost since the last call: the bitmap's
    // generation moves on when so.
    bool TakeWritten() { return std::exchange(written_, false); }

private:
    static constexpr int kColumnShift = 5;
    static constexpr int kRowShift = 4;
    static constexpr int kColumnMask = kWidth - 1;
    static constexpr int kRowMask = kHeight - 1;
    static_assert(kWidth == 1 << kColumnShift && kHeight == 1 << kRowShift);

    // Pixels [left, right] x [top, bottom] of a tile, in the tile's own
    // coordinates; empty while left > right.
    struct Box {
        std::uint8_t left = kWidth, top = kHeight, right = 0, bottom = 0;

        bool Empty() const { return left > right; }
        void Grow(int x1, int y1, int x2, int y2)
        {
            left = static_cast<std::uint8_t>(std::min<int>(left, x1));
            top = static_cast<std::uint8_t>(std::min<int>(top, y1));
            right = static_cast<std::uint8_t>(std::max<int>(right, x2));
            bottom = static_cast<std::uint8_t>(std::max<int>(bottom, y2));
        }
        void Grow(const Box& other)
        {
            if (!other.Empty())
                Grow(other.left, other.top, other.right, other.bottom);
        }
    };
    struct Tile {
        Box origin;
        Box shown;

        void Grow(int x1, int y1, int x2, int y2)
        {
            origin.Grow(x1, y1, x2, y2);
            shown.Grow(x1, y1, x2, y2);
        }
    };

    void AddAcross(int x1, int y1, int x2, int y2);

    int columns_ = 0;
    std::vector<Tile> tiles_;  // row by row
    std::uint8_t lost_ = SinceOrigin | SinceShown;
    bool written_ = true;
};

}  // namespace platform
