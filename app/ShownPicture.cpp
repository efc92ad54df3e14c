#include "app/ShownPicture.h"

#include <algorithm>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "app/BitmapImage.h"
#include "platform/TBitmap.h"

namespace app {

QRegion ShownPicture::Follow(const QImage& picture)
{
    followed_ = nullptr;
    return Follow(picture, {picture.rect()});
}

// The pixels of the generation kept are those kept: nothing to compare.
QRegion ShownPicture::Follow(platform::TBitmap& picture)
{
    if (followed_ == &picture && generation_ == picture.Generation()) {
        spans_.clear();
        return {};
    }
    const QImage pixels = ImageOf(picture);
    std::vector<QRect> mayDiffer;
    if (followed_ == &picture)
        for (const platform::Rect& r : picture.ChangedSince(mark_))
            mayDiffer.emplace_back(r.left, r.top, r.width, r.height);
    else
        mayDiffer.push_back(pixels.rect());
    const QRegion changed = Follow(pixels, mayDiffer);
    followed_ = &picture;
    mark_ = picture.MarkShown();
    generation_ = picture.Generation();
    return changed;
}

QRegion ShownPicture::Follow(const QImage& picture, const std::vector<QRect>& mayDiffer)
{
    if (picture.format() != QImage::Format_RGB32 && !picture.isNull())
        return Follow(picture.convertToFormat(QImage::Format_RGB32), {picture.rect()});
    spans_.clear();
    if (picture.size() != shown_.size()) {
        const QRegion changed = QRegion(shown_.rect()) + QRegion(picture.rect());
        shown_ = picture.copy();
        for (int y = 0; y < picture.height(); ++y)
            spans_.push_back(Span{y, 0, picture.width() - 1});
        return changed;
    }
    const int columns = (picture.width() + kTileWidth - 1) / kTileWidth;
    const int bands = (picture.height() + kTileHeight - 1) / kTileHeight;
    const std::size_t tiles = static_cast<std::size_t>(columns) * static_cast<std::size_t>(bands);
    // Every tile's entry is empty between two calls, whatever cut the last one short.
    for (const int t : touched_)
        dirty_[static_cast<std::size_t>(t)] = Changed{1, 1, 0, 0};
    touched_.clear();
    if (dirty_.size() != tiles) {
        dirty_.assign(tiles, Changed{1, 1, 0, 0});
        touched_.reserve(tiles);
    }
    for (const QRect& part : mayDiffer)
        FollowPart(picture, part & picture.rect());

    // Neighbouring changed tiles of a band make one rectangle around their changes.
    std::sort(touched_.begin(), touched_.end());
    QRegion changed;
    for (std::size_t i = 0; i < touched_.size();) {
        int last = touched_[i];
        Changed run = dirty_[static_cast<std::size_t>(last)];
        for (++i; i < touched_.size() && touched_[i] == last + 1 && touched_[i] % columns != 0; ++i) {
            last = touched_[i];
            const Changed& next = dirty_[static_cast<std::size_t>(last)];
            run.right = next.right;
            run.top = std::min(run.top, next.top);
            run.bottom = std::max(run.bottom, next.bottom);
        }
        changed += QRect(QPoint(run.left, run.top), QPoint(run.right, run.bottom));
    }
    return changed;
}

namespace {
// The first of the pixels [from, to) where a and b differ; to when none does.
int FirstDifference(const std::uint32_t* a, const std::uint32_t* b, int from, int to)
{
#if defined(__SSE2__)
    for (; from + 4 <= to; from += 4) {
        const __m128i same = _mm_cmpeq_epi32(_mm_loadu_si128(reinterpret_cast<const __m128i*>(a + from)),
                                             _mm_loadu_si128(reinterpret_cast<const __m128i*>(b + from)));
        const unsigned differ = ~static_cast<unsigned>(_mm_movemask_epi8(same)) & 0xFFFFu;
        if (differ != 0)
            return from + __builtin_ctz(differ) / 4;
    }
#endif
    while (from < to && a[from] == b[from])
        ++from;
    return from;
}

// The last of the pixels [from, to) where a and b differ; one must.
int LastDifference(const std::uint32_t* a, const std::uint32_t* b, int from, int to)
{
#if defined(__SSE2__)
    for (; to - 4 >= from; to -= 4) {
        const __m128i same = _mm_cmpeq_epi32(_mm_loadu_si128(reinterpret_cast<const __m128i*>(a + to - 4)),
                                             _mm_loadu_si128(reinterpret_cast<const __m128i*>(b + to - 4)));
        const unsigned differ = ~static_cast<unsigned>(_mm_movemask_epi8(same)) & 0xFFFFu;
        if (differ != 0)
            return to - 4 + (31 - __builtin_clz(differ)) / 4;
    }
#endif
    int last = to - 1;
    while (a[last] == b[last])
        --last;
    return last;
}
}  // namespace

// Row by row: a row of the part equal to the kept one costs one comparison;
// one that differs grows the changes of the tiles where it differs, and the
// run from the first to the last changed pixel of each such tile is taken.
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
        auto* wasPixels = reinterpret_cast<std::uint32_t*>(was) - part.left();
        for (int t = firstTile; t <= lastTile; ++t) {
            const int left = std::max(part.left(), t * kTileWidth);
            const int right = std::min(part.right() + 1, (t + 1) * kTileWidth);
            const int first = FirstDifference(nowPixels, wasPixels, left, right);
            if (first == right)
                continue;
            const int last = LastDifference(nowPixels, wasPixels, first, right);
            // Noted before the run is taken: cut short, the next call finds it again.
            spans_.push_back(Span{y, first, last});
            Changed& tile = dirty[t];
            if (tile.left > tile.right) {
                touched_.push_back((y / kTileHeight) * columns + t);
                tile = Changed{first, y, last, y};
            } else {
                tile.left = std::min(tile.left, first);
                tile.right = std::max(tile.right, last);
                tile.top = std::min(tile.top, y);
                tile.bottom = std::max(tile.bottom, y);
            }
            std::memcpy(wasPixels + first, nowPixels + first,
                        static_cast<std::size_t>(last - first + 1) * sizeof(std::uint32_t));
        }
    }
}

}  // namespace app
