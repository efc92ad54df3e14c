#pragma once

#include <QImage>

#include "platform/TBitmap.h"

namespace app {

// The bitmap's pixels as a QImage without a copy: valid while the bitmap
// keeps its size, and read-only (a write through the QImage copies first).
// A null image for a bitmap without pixels.
inline QImage ImageOf(const platform::TBitmap& bitmap)
{
    if (!bitmap.Bits())
        return QImage();
    return QImage(reinterpret_cast<const uchar*>(bitmap.Bits()), bitmap.Width(), bitmap.Height(),
                  static_cast<qsizetype>(bitmap.Width()) * 4, QImage::Format_RGB32);
}

}  // namespace app
