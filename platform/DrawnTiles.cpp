/*
 * Records drawn rectangles tile by tile and turns them back into picture rectangles. AddAcross
 * splits a rectangle over the tiles it covers, growing the boxes of both records; Rects joins
 * matching neighbours again. Reset must size the tiles before anything is added.
 */
#include "platform/DrawnTiles.h"

namespace platform {

void DrawnTiles::Reset(int width, int height)
{
    // Rounds up so that a partial tile counts: a width of 33 gives 2 columns. Negative sizes count
    // as 0.
    columns_ = (std::max(width, 0) + kWidth - 1) / kWidth;
    const int rows = (std::max(height, 0) + kHeight - 1) / kHeight;
    tiles_.assign(static_cast<std::size_t>(columns_) * static_cast<std::size_t>(rows), Tile{});
    Lose();
}

void DrawnTiles::AddAcross(int x1, int y1, int x2, int y2)
{
    // Only the outer tiles get partial boxes: x from 30 to 70 covers columns 0 to 2 as 30..31,
    // 0..31 and 0..6.
    const int c1 = x1 >> kColumnShift, c2 = x2 >> kColumnShift;
    const int r1 = y1 >> kRowShift, r2 = y2 >> kRowShift;
    for (int r = r1; r <= r2; ++r) {
        const int top = r == r1 ? y1 & kRowMask : 0;
        const int bottom = r == r2 ? y2 & kRowMask : kRowMask;
        Tile* row = tiles_.data() + static_cast<std::ptrdiff_t>(r) * columns_;
        for (int c = c1; c <= c2; ++c)
            row[c].Grow(c == c1 ? x1 & kColumnMask : 0, top, c == c2 ? x2 & kColumnMask : kColumnMask, bottom);
    }
}

void DrawnTiles::Clear(Record record)
{
    for (Tile& tile : tiles_)
        (record == SinceOrigin ? tile.origin : tile.shown) = Box{};
    // The record's value is its bit in lost_, so the other reader's state stays as it was.
    lost_ &= static_cast<std::uint8_t>(~record);
}

std::vector<Rect> DrawnTiles::Rects(Record record) const
{
    std::vector<Rect> rects;
    // Also keeps the division by columns_ below from dividing by zero.
    if (columns_ == 0)
        return rects;
    const auto box = [&](const Tile& tile) -> const Box& { return record == SinceOrigin ? tile.origin : tile.shown; };
    const int rows = static_cast<int>(tiles_.size()) / columns_;
    for (int r = 0; r < rows; ++r) {
        const Tile* row = tiles_.data() + static_cast<std::ptrdiff_t>(r) * columns_;
        for (int c = 0; c < columns_; ++c) {
            const Box& b = box(row[c]);
            if (b.Empty())
                continue;
            // A box that reaches the tile's right edge goes on into the next
            // tile's when that starts at its left edge over the same rows.
            const int first = c;
            const Box* tail = &b;
            while (tail->right == kColumnMask && c + 1 < columns_) {
                const Box& next = box(row[c + 1]);
                if (next.Empty() || next.left != 0 || next.top != b.top || next.bottom != b.bottom)
                    break;
                tail = &next;
                ++c;
            }
            const int left = first * kWidth + b.left;
            // c is now the last tile joined. With first 0, b.left 30, c 2 and tail->right 6, the
            // width is 64 + 6 + 1 - 30 = 41.
            rects.push_back(Rect{left, r * kHeight + b.top, c * kWidth + tail->right + 1 - left, b.bottom - b.top + 1});
        }
    }
    return rects;
}

}  // namespace platform
