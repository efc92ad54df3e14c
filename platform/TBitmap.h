#pragma once

#include <QImage>
#include <QString>
#include <memory>

#include "platform/TCanvas.h"

// A picture of RGB32 pixels with a canvas made on first use. Assigning gives
// the receiver pixels that are shared with the source until one side is drawn
// on, and a fresh canvas (black solid pen of width 1, solid white brush).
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

private:
    void Resize(int width, int height);

    // The size is kept apart from the image because an image with one side
    // of 0 is null and would forget the other side.
    int width_ = 0;
    int height_ = 0;
    QImage image_;
    std::unique_ptr<TCanvas> canvas_;
};
