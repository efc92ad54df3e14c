#include "app/ShownPicture.h"

#include <algorithm>
#include <cstring>

QRegion ShownPicture::Follow(const QImage& picture)
{
    if (picture.format() != QImage::Format_RGB32 && !picture.isNull())
        return Follow(picture.convertToFormat(QImage::Format_RGB32));
    if (picture.size() != shown_.size()) {
        const QRegion changed = QRegion(shown_.rect()) + QRegion(picture.rect());
        shown_ = picture.copy();
        return changed;
    }
    return FollowTiles(picture);
}

// Row by row, band by band: a row equal to the kept one costs one comparison;
// a row that differs marks the tiles where it differs, and is taken whole.
QRegion ShownPicture::FollowTiles(const QImage& picture)
{
    const int width = picture.width();
    const int height = picture.height();
    if (width == 0 || height == 0)
        return {};
    const std::size_t rowBytes = static_cast<std::size_t>(width) * 4;
    const int tiles = (width + kTileWidth - 1) / kTileWidth;
    dirty_.resize(static_cast<std::size_t>(tiles));
    uchar* kept = shown_.bits();
    const qsizetype keptStride = shown_.bytesPerLine();

    QRegion changed;
    for (int top = 0; top < height; top += kTileHeight) {
        const int bottom = std::min(height, top + kTileHeight);
        bool banded = false;
        for (int y = top; y < bottom; ++y) {
            const uchar* now = picture.constScanLine(y);
            uchar* was = kept + y * keptStride;
            if (std::memcmp(now, was, rowBytes) == 0)
                continue;
            if (!banded) {
                std::fill(dirty_.begin(), dirty_.end(), 0);
                banded = true;
            }
            for (int t = 0; t < tiles; ++t) {
                if (dirty_[static_cast<std::size_t>(t)])
                    continue;
                const std::size_t from = static_cast<std::size_t>(t) * kTileWidth * 4;
                const std::size_t bytes = std::min<std::size_t>(kTileWidth * 4, rowBytes - from);
                dirty_[static_cast<std::size_t>(t)] = std::memcmp(now + from, was + from, bytes) != 0;
            }
            std::memcpy(was, now, rowBytes);
        }
        if (!banded)
            continue;
        // Neighbouring changed tiles of a band make one rectangle.
        for (int t = 0; t < tiles;) {
            if (!dirty_[static_cast<std::size_t>(t)]) {
                ++t;
                continue;
            }
            int end = t;
            while (end < tiles && dirty_[static_cast<std::size_t>(end)])
                ++end;
            const int left = t * kTileWidth;
            changed += QRect(left, top, std::min(end * kTileWidth, width) - left, bottom - top);
            t = end;
        }
    }
    return changed;
}
