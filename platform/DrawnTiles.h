#pragma once

#include <QImage>
#include <QRect>
#include <cstdint>
#include <cstring>
#include <vector>

// The tiles of a picture that drawing touched, kept for two readers at once:
// the bitmap, which puts back what was drawn since its pixels were another
// bitmap's, and the screen, which compares only what changed since it last
// took the picture. Tiles are 32 x 16 pixels from the top left corner.
//
// Each reader's record is either a set of tiles or lost, which stands for the
// whole picture. A record is lost when the pixels change in a way the canvas
// does not report: the image replaced, or written through an access that is
// not the canvas's own. The image's cache key, which Qt changes at every
// writable access, tells the latter: the key is noted after each access of
// the canvas, and a different key found later means someone else wrote.
class DrawnTiles {
public:
    static constexpr int kWidth = 32;
    static constexpr int kHeight = 16;
    enum Record : std::uint8_t { SinceOrigin = 1, SinceShown = 2 };

    // Sizes the tiles to a picture; both records lost.
    void Reset(int width, int height);

    // Marks, in both records, the tiles that hold any pixel of the rectangle
    // [x1, x2] x [y1, y2], which lies inside the picture.
    void Add(int x1, int y1, int x2, int y2)
    {
        const int c1 = x1 >> kColumnShift, c2 = x2 >> kColumnShift;
        const int r1 = y1 >> kRowShift, r2 = y2 >> kRowShift;
        std::uint8_t* row = tiles_.data() + static_cast<std::ptrdiff_t>(r1) * columns_;
        if (c1 == c2 && r1 == r2) {
            row[c1] = kBoth;
            return;
        }
        for (int r = r1; r <= r2; ++r, row += columns_)
            std::memset(row + c1, kBoth, static_cast<std::size_t>(c2 - c1 + 1));
    }

    // What a new record starts from: no tile, nothing lost.
    void Clear(Record record);
    bool Lost(Record record) const { return (lost_ & record) != 0; }
    // Both records lost, as when the pixels were replaced.
    void Lose() { lost_ = kBoth; }

    // The marked tiles of a record as rectangles of pixels clipped to the
    // picture, each a run of tiles of one band, top band first. The record
    // must not be lost.
    std::vector<QRect> Rects(Record record) const;
    // Calls copy(rectangle) for each run of tiles of SinceOrigin and moves
    // those tiles to SinceShown alone: what is put back there changes the
    // picture again.
    template <class Copy>
    void TakeSinceOrigin(Copy copy)
    {
        for (const QRect& r : Rects(SinceOrigin))
            copy(r);
        for (std::uint8_t& tile : tiles_)
            if (tile & SinceOrigin)
                tile = SinceShown;
    }

    // After each writable access of its own, the canvas notes the image's
    // key; Check, before such an access or a reading of the records, loses
    // both records when the key has changed since.
    void Noted(const QImage& image) { key_ = image.cacheKey(); }
    void Check(const QImage& image)
    {
        if (image.cacheKey() != key_) {
            Lose();
            key_ = image.cacheKey();
        }
    }

private:
    static constexpr int kColumnShift = 5;
    static constexpr int kRowShift = 4;
    static_assert(kWidth == 1 << kColumnShift && kHeight == 1 << kRowShift);
    static constexpr std::uint8_t kBoth = SinceOrigin | SinceShown;

    int width_ = 0;
    int height_ = 0;
    int columns_ = 0;
    std::vector<std::uint8_t> tiles_;  // row by row, Record bits
    std::uint8_t lost_ = kBoth;
    qint64 key_ = 0;
};
