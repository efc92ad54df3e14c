#pragma once

#include <QImage>
#include <QRegion>
#include <cstdint>
#include <vector>

#include "platform/DrawnTiles.h"

namespace platform {
class TBitmap;
}

namespace app {

// The picture as the screen was last given it, kept so that a new picture
// is shown by repainting only what differs. Compared in tiles: a tile with
// one pixel changed is repainted whole, which keeps the region to a few
// rectangles.
class ShownPicture {
public:
    // Takes the picture's pixels and returns the tiles, in picture pixels,
    // whose pixels differ from the ones kept before. When the size changes,
    // the whole of the old and of the new picture counts as changed.
    QRegion Follow(const QImage& picture);
    // The same for a bitmap, comparing only what its canvas drew on since
    // this object last took it; the whole picture where that is not known.
    QRegion Follow(platform::TBitmap& picture);

    // The pixels kept: always of Format_RGB32 and never shared with the
    // picture, so the picture's canvas draws on pixels of its own.
    const QImage& Pixels() const { return shown_; }

    static constexpr int kTileWidth = platform::DrawnTiles::kWidth;
    static constexpr int kTileHeight = platform::DrawnTiles::kHeight;

private:
    // Follows the picture where it may differ from the pixels kept; the
    // pixels elsewhere are the same.
    QRegion Follow(const QImage& picture, const std::vector<QRect>& mayDiffer);
    void FollowPart(const QImage& picture, const QRect& part);

    QImage shown_;
    std::vector<unsigned char> dirty_;  // per tile, band by band: a pixel of it changed
    const platform::TBitmap* followed_ = nullptr;
    std::uint64_t mark_ = 0;  // the followed bitmap's record of changes since
};

}  // namespace app
