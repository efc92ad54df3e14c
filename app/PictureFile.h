#pragma once

#include <QString>
#include <cstdint>
#include <vector>

#include "platform/TBitmap.h"

namespace app {

// Writes the bitmap as a Windows BMP file (platform/BmpFile.h). Throws
// EFCreateError when the file cannot be created and EWriteError when writing
// fails part way; an existing file is replaced only once the whole new file
// has been written.
void SaveBmpFile(const platform::TBitmap& bitmap, const QString& path);
// Writes the same pixels as a PNG file: lossless, 8 bits for each of red,
// green and blue, 96 dots per inch. Fails as SaveBmpFile does; a bitmap
// without pixels, which PNG cannot hold, fails with EWriteError and writes
// nothing.
void SavePngFile(const platform::TBitmap& bitmap, const QString& path);
// Writes the bytes of a file made whole in memory (an animation's GIF), failing
// and replacing as SaveBmpFile does.
void SaveFileBytes(const std::vector<std::uint8_t>& bytes, const QString& path);

}  // namespace app
