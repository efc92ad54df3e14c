#pragma once

#include <QImage>
#include <QRegion>
#include <vector>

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

    // The pixels kept: always of Format_RGB32 and never shared with the
    // picture, so the picture's canvas draws on pixels of its own.
    const QImage& Pixels() const { return shown_; }

    static constexpr int kTileWidth = 32;
    static constexpr int kTileHeight = 16;

private:
    QRegion FollowTiles(const QImage& picture);

    QImage shown_;
    std::vector<unsigned char> dirty_;  // per tile column of the band being compared
};
