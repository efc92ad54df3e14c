#include "platform/DrawnTiles.h"

#include <algorithm>

void DrawnTiles::Reset(int width, int height)
{
    width_ = std::max(width, 0);
    height_ = std::max(height, 0);
    columns_ = (width_ + kWidth - 1) / kWidth;
    const int rows = (height_ + kHeight - 1) / kHeight;
    tiles_.assign(static_cast<std::size_t>(columns_) * static_cast<std::size_t>(rows), 0);
    Lose();
}

void DrawnTiles::Clear(Record record)
{
    const auto keep = static_cast<std::uint8_t>(~record);
    for (std::uint8_t& tile : tiles_)
        tile &= keep;
    lost_ &= keep;
}

std::vector<QRect> DrawnTiles::Rects(Record record) const
{
    std::vector<QRect> rects;
    if (columns_ == 0)
        return rects;
    const int rows = static_cast<int>(tiles_.size()) / columns_;
    for (int r = 0; r < rows; ++r) {
        const std::uint8_t* row = tiles_.data() + static_cast<std::ptrdiff_t>(r) * columns_;
        const int top = r * kHeight;
        const int height = std::min(kHeight, height_ - top);
        for (int c = 0; c < columns_;) {
            if (!(row[c] & record)) {
                ++c;
                continue;
            }
            int end = c;
            while (end < columns_ && (row[end] & record))
                ++end;
            const int left = c * kWidth;
            rects.emplace_back(left, top, std::min(end * kWidth, width_) - left, height);
            c = end;
        }
    }
    return rects;
}
