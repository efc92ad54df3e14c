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
    dirty_.assign(static_cast<std::size_t>(columns) * static_cast<std::size_t>(bands), Changed{1, 1, 0, 0});
    for (const QRect& part : mayDiffer)
        FollowPart(picture, part & picture.rect());

    // Neighbouring changed tiles of a band make one rectangle around their changes.
    QRegion changed;
    for (int band = 0; band < bands; ++band) {
        const Changed* row = dirty_.data() + static_cast<std::ptrdiff_t>(band) * columns;
        for (int t = 0; t < columns;) {
            if (row[t].left > row[t].right) {
                ++t;
                continue;
            }
            Changed run = row[t];
            for (++t; t < columns && row[t].left <= row[t].right; ++t) {
                run.right = row[t].right;
                run.top = std::min(run.top, row[t].top);
                run.bottom = std::max(run.bottom, row[t].bottom);
            }
            changed += QRect(QPoint(run.left, run.top), QPoint(run.right, run.bottom));
        }
    }
    return changed;
}

// Row by row: a row of the part equal to the kept one costs one comparison;
// one that differs grows the changes of the tiles where it differs, and is
// taken whole.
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
        Changed* dirty = dirty_.data() + static_cast<std::ptrdiff_t>(y / kTileHeight) * columns;
        const auto* nowPixels = reinterpret_cast<const std::uint32_t*>(now) - part.left();
        const auto* wasPixels = reinterpret_cast<const std::uint32_t*>(was) - part.left();
        for (int t = firstTile; t <= lastTile; ++t) {
            const int left = std::max(part.left(), t * kTileWidth);
            const int right = std::min(part.right() + 1, (t + 1) * kTileWidth);
            int first = left;
            while (first < right && nowPixels[first] == wasPixels[first])
                ++first;
            if (first == right)
                continue;
            int last = right - 1;
            while (nowPixels[last] == wasPixels[last])
                --last;
            Changed& tile = dirty[t];
            if (tile.left > tile.right) {
                tile = Changed{first, y, last, y};
                continue;
            }
            tile.left = std::min(tile.left, first);
            tile.right = std::max(tile.right, last);
            tile.top = std::min(tile.top, y);
            tile.bottom = std::max(tile.bottom, y);
        }
        std::memcpy(was, now, rowBytes);
    }
}

}  // namespace app
