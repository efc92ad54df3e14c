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
// is shown by repainting only what differs. Compared in tiles: of each tile
// the rectangle around its changed pixels is repainted, and the rectangles
// of neighbouring changed tiles of a band are joined into one around them
// all, which keeps the region to a few rectangles. A tick changes some
// hundred pixels scattered over a few thousand: whole tiles would send the
// screen twenty times the pixels that changed.
class ShownPicture {
public:
    // Takes the picture's pixels and returns a region, in picture pixels,
    // that holds every pixel that differs from the ones kept before. When the size changes,
    // the whole of the old and of the new picture counts as changed.
    QRegion Follow(const QImage& picture);
    // The same for a bitmap, comparing only what its canvas drew on since
    // this object last took it; the whole picture where that is not known,
    // nothing while its generation is the one taken.
    QRegion Follow(platform::TBitmap& picture);

    // The runs of pixels [left, right] of row y that the last Follow found
    // changed, row by row within a part compared: every changed pixel lies in
    // one, and each lies within the region returned. After a change of size,
    // every row of the new picture whole.
    struct Span {
        int y, left, right;
    };
    const std::vector<Span>& Spans() const { return spans_; }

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
    // Per tile, band by band: the changed pixels' columns and rows, in the
    // picture's coordinates; none while left > right.
    struct Changed {
        int left, top, right, bottom;
    };
    std::vector<Changed> dirty_;  // empty between two calls but for the tiles touched_
    std::vector<int> touched_;    // the tiles a call found changed, by index
    std::vector<Span> spans_;
    const platform::TBitmap* followed_ = nullptr;
    std::uint64_t mark_ = 0;  // the followed bitmap's record of changes since
    std::uint64_t generation_ = 0;  // of the followed bitmap's pixels kept
};

}  // namespace app
