#pragma once

#include <QImage>
#include <QRect>
#include <QString>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "platform/DrawnTiles.h"
#include "platform/TCanvas.h"

namespace platform {

// A picture of RGB32 pixels with a canvas made on first use. Assigning gives
// the receiver the source's pixels and a fresh canvas (black solid pen of
// width 1, solid white brush): copied into pixels of the same shape it has
// of its own, shared with the source otherwise until one side is drawn on.
//
// The bitmap keeps the tiles its canvas drew on, for two ends. Assigned again
// from the bitmap whose pixels it last took, unchanged since, it puts back
// only the tiles drawn on since, in its own pixels, instead of dropping them
// for the source's and copying all of them at the next drawing. And the
// screen asks what changed since it last took the picture.
class TBitmap {
public:
    TBitmap() = default;
    TBitmap(const TBitmap&) = delete;
    TBitmap& operator=(const TBitmap&) = delete;

    int Width() const { return width_; }
    int Height() const { return height_; }
    // Resizing keeps the pixels that stay inside and makes the new ones white.
    void SetWidth(int width);
    void SetHeight(int height);

    void Assign(const TBitmap& source);
    // Makes the pixels the bitmap's own now, copying them if they are shared,
    // so that the next drawing on them, or the next Assign into them, finds
    // them so and needs no new block of memory.
    void OwnPixels();
    TCanvas& Canvas();

    // Writes a Windows BMP file. Throws EFCreateError when the file cannot be
    // created and EWriteError when writing fails part way; an existing file is
    // replaced only once the whole new file has been written.
    void SaveToFile(const QString& path) const;
    // Writes the same pixels as a PNG file: lossless, 8 bits for each of red,
    // green and blue. Fails as SaveToFile does; a bitmap without pixels, which
    // PNG cannot hold, fails with EWriteError and writes nothing.
    void SaveToPngFile(const QString& path) const;

    const QImage& Image() const { return image_; }

    // Every pixel that may differ from the picture as it stood at the given
    // mark lies in the rectangles returned: the tiles drawn on since, when
    // the canvas drew all that changed; otherwise (the pixels taken from
    // another bitmap or resized, written other than through the canvas, or
    // the mark not the last one MarkShown gave) the whole picture.
    std::vector<QRect> ChangedSince(std::uint64_t mark);
    // Starts a new record of the changes and returns its mark.
    std::uint64_t MarkShown();

    // Starts a rectangle around what the canvas draws from now on.
    void StartDrawnBounds();
    // Every pixel that may differ from the picture as it stood at the last
    // StartDrawnBounds lies in the rectangle: around what the canvas drew
    // since, or the whole picture where that is not known (as for
    // ChangedSince). Empty when nothing was drawn.
    QRect DrawnBounds();

private:
    void Resize(int width, int height);
    bool CanPutBack(const TBitmap& source);

    // The size is kept apart from the image because an image with one side
    // of 0 is null and would forget the other side.
    int width_ = 0;
    int height_ = 0;
    QImage image_;
    // The pixels of the bitmap last assigned, held so that the source's
    // canvas copies them before drawing on them: while the source still has
    // these very pixels, they are unchanged.
    QImage origin_;
    // Whether the origin's pixels are all one colour, which is then written
    // in place of reading them back; known for the pixels of originKey_.
    qint64 originKey_ = 0;
    std::optional<std::uint32_t> originColour_;
    DrawnTiles drawn_;
    std::uint64_t mark_ = 0;
    std::unique_ptr<TCanvas> canvas_;
};

}  // namespace platform
