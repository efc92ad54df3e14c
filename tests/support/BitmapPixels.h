#pragma once

#include <QImage>

#include "app/BitmapImage.h"
#include "platform/TBitmap.h"

// A copy of the bitmap's pixels as they stand, apart from any later drawing.
inline QImage PixelsOf(const platform::TBitmap& bitmap)
{
    return app::ImageOf(bitmap).copy();
}

// The bitmap's own pixels as a QImage to write on other than through the
// canvas, as someone else would: the bitmap takes it as a raw write.
inline QImage WritableImageOf(platform::TBitmap& bitmap)
{
    std::uint32_t* bits = bitmap.WritableBits();
    if (!bits)
        return QImage();
    return QImage(reinterpret_cast<uchar*>(bits), bitmap.Width(), bitmap.Height(),
                  static_cast<qsizetype>(bitmap.Width()) * 4, QImage::Format_RGB32);
}
