#include "app/ShownPicture.h"

#include <algorithm>
#include <cstring>

#include "platform/TBitmap.h"

namespace app {

QRegion ShownPicture::Follow(const QImage& picture)
{
    followed_ = nullptr;
    return Follow(picture, {picture.rect()});
}

QRegion ShownPicture::Follow(platform::TBitmap& picture)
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
    const int columns = (picture.width() + kTileWidth - 1) / kTileWidth;
    const int bands = (picture.height() + kTileHeight - 1) / kTileHeight;
    dirty_.assign(static_cast<std::size_t>(columns) * static_cast<std::size_t>(bands), 0);
    for (const QRect& part : mayDiffer)
        FollowPart(picture, part & picture.rect());

    // Neighbouring changed tiles of a band make one rectangle.
    QRegion changed;
    for (int band = 0; band < bands; ++band) {
        const unsigned char* row = dirty_.data() + static_cast<std::ptrdiff_t>(band) * columns;
        for (int t = 0; t < columns;) {
            if (!row[t]) {
                ++t;
                continue;
            }
            int end = t;
            while (end < columns && row[end])
                ++end;
            changed += QRect(QPoint(t * kTileWidth, band * kTileHeight),
                             QPoint(end * kTileWidth - 1, (band + 1) * kTileHeight - 1))
                           .intersected(picture.rect());
            t = end;
        }
    }
    return changed;
}

// Row by row: a row of the part equal to the kept one costs one comparison;
// one that differs marks the tiles where it differs, and is taken whole.
void ShownPicture::FollowPart(const QImage& picture, const QRect& part)
{
    if (part.isEmpty())
        return;
    const int columns = (picture.width() + kTileWidth - 1) / kTileWidth;
    const int firstTile = part.left() / kTileWidth;
    const int lastTile = part.right() / kTileWidth;
    const std::size_t from = static_cast<std::size_t>(part.left()) * 4;
    const std::size_t rowBytes = static_cast<std::size_t>(part.width()) * 4;
    uchar* kept = shown_.bits();
    const qsizetype keptStride = shown_.bytesPerLine();
    for (int y = part.top(); y <= part.bottom(); ++y) {
        const uchar* now = picture.constScanLine(y) + from;
        uchar* was = kept + y * keptStride + from;
        if (std::memcmp(now, was, rowBytes) == 0)
            continue;
        unsigned char* dirty = dirty_.data() + static_cast<std::ptrdiff_t>(y / kTileHeight) * columns;
        for (int t = firstTile; t <= lastTile; ++t) {
            if (dirty[t])
                continue;
            const int left = std::max(part.left(), t * kTileWidth);
            const int right = std::min(part.right() + 1, (t + 1) * kTileWidth);
            const std::size_t at = static_cast<std::size_t>(left - part.left()) * 4;
            dirty[t] = std::memcmp(now + at, was + at, static_cast<std::size_t>(right - left) * 4) != 0;
        }
        std::memcpy(was, now, rowBytes);
    }
}

}  // namespace app
