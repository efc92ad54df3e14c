#include "app/ShownPicture.h"

#include <algorithm>
#include <cstring>

#include "platform/TBitmap.h"

QRegion ShownPicture::Follow(const QImage& picture)
{
    followed_ = nullptr;
    return Follow(picture, {picture.rect()});
}

QRegion ShownPicture::Follow(TBitmap& picture)
{
    const std::vector<QRect> mayDiffer =
        followed_ == &picture ? picture.ChangedSince(mark_) : std::vector<QRect>{picture.Image().rect()};
    const QRegion changed = Follow(picture.Image(), mayDiffer);
    followed_ = &picture;
    mark_ = picture.MarkShown();
    return changed;
}

QRegion ShownPicture::Follow(const QImage& picture, const std::vector<QRect>& mayDiffer)
{
    if (picture.format() != QImage::Format_RGB32 && !picture.isNull())
        return Follow(picture.convertToFormat(QImage::Format_RGB32), {picture.rect()});
    if (picture.size() != shown_.size()) {
        const QRegion changed = QRegion(shown_.rect()) + QRegion(picture.rect());
        shown_ = picture.copy();
        return changed;
    }
    QRegion changed;
    for (const QRect& part : mayDiffer)
        FollowPart(picture, part & picture.rect(), changed);
    return changed;
}

// Row by row, band by band: a row equal to the kept one costs one comparison;
// a row that differs marks the tiles where it differs, and is taken whole.
void ShownPicture::FollowPart(const QImage& picture, const QRect& part, QRegion& changed)
{
    if (part.isEmpty())
        return;
    const int firstTile = part.left() / kTileWidth;
    const int tiles = part.right() / kTileWidth - firstTile + 1;
    const std::size_t from = static_cast<std::size_t>(part.left()) * 4;
    const std::size_t rowBytes = static_cast<std::size_t>(part.width()) * 4;
    dirty_.resize(static_cast<std::size_t>(tiles));
    uchar* kept = shown_.bits();
    const qsizetype keptStride = shown_.bytesPerLine();

    for (int top = part.top(); top <= part.bottom();) {
        const int bottom = std::min(part.bottom() + 1, (top / kTileHeight + 1) * kTileHeight);
        bool banded = false;
        for (int y = top; y < bottom; ++y) {
            const uchar* now = picture.constScanLine(y) + from;
            uchar* was = kept + y * keptStride + from;
            if (std::memcmp(now, was, rowBytes) == 0)
                continue;
            if (!banded) {
                std::fill(dirty_.begin(), dirty_.end(), 0);
                banded = true;
            }
            for (int t = 0; t < tiles; ++t) {
                if (dirty_[static_cast<std::size_t>(t)])
                    continue;
                const int left = std::max(part.left(), (firstTile + t) * kTileWidth);
                const int right = std::min(part.right() + 1, (firstTile + t + 1) * kTileWidth);
                const std::size_t at = static_cast<std::size_t>(left - part.left()) * 4;
                dirty_[static_cast<std::size_t>(t)] =
                    std::memcmp(now + at, was + at, static_cast<std::size_t>(right - left) * 4) != 0;
            }
            std::memcpy(was, now, rowBytes);
        }
        if (banded) {
            // Neighbouring changed tiles of a band make one rectangle.
            for (int t = 0; t < tiles;) {
                if (!dirty_[static_cast<std::size_t>(t)]) {
                    ++t;
                    continue;
                }
                int end = t;
                while (end < tiles && dirty_[static_cast<std::size_t>(end)])
                    ++end;
                const int left = std::max(part.left(), (firstTile + t) * kTileWidth);
                const int right = std::min(part.right() + 1, (firstTile + end) * kTileWidth);
                changed += QRect(left, top, right - left, bottom - top);
                t = end;
            }
        }
        top = bottom;
    }
}
