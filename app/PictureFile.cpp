#include "app/PictureFile.h"

#include <unistd.h>

#include <QBuffer>
#include <QByteArray>
#include <QFile>
#include <QFileInfo>
#include <QImageWriter>
#include <QSaveFile>

#include "app/BitmapImage.h"
#include "platform/BmpFile.h"
#include "platform/Exceptions.h"

namespace app {

namespace {

constexpr int kPixelsPerMetre = 3780;  // 96 dots per inch

bool NameFitsFolder(const QString& path)
{
    const QFileInfo info(path);
    const QByteArray name = QFile::encodeName(info.fileName());
    const QByteArray folder = QFile::encodeName(info.absolutePath());
    const long limit = pathconf(folder.constData(), _PC_NAME_MAX);
    return limit <= 0 || name.size() <= limit;
}

// The whole file is made in memory and written in one go.
void WriteWhole(const QString& path, const char* bytes, qint64 size)
{
    // The new file is written beside the old one and put in its place at the
    // end, so a name the file system refuses shows only then; ask first.
    if (!NameFitsFolder(path))
        throw platform::EFCreateError(path.toStdU16String());
    // The new file would be put in the place of a FIFO, a device or a socket
    // (as root even in /dev); such a name is refused as one that cannot be made.
    const QFileInfo existing(path);
    if (existing.exists() && !existing.isFile())
        throw platform::EFCreateError(path.toStdU16String());
    QSaveFile file(path);
    // Unbuffered, so that a write cut short shows here: a buffered one that
    // the final flush cuts short still commits, leaving a truncated file.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        throw platform::EFCreateError(path.toStdU16String());
    if (file.write(bytes, size) != size) {
        file.cancelWriting();
        throw platform::EWriteError();
    }
    if (!file.commit())
        throw platform::EWriteError();
}

}  // namespace

void SaveBmpFile(const platform::TBitmap& bitmap, const QString& path)
{
    const std::vector<std::uint8_t> bytes = platform::BmpFileBytes(bitmap);
    WriteWhole(path, reinterpret_cast<const char*>(bytes.data()), static_cast<qint64>(bytes.size()));
}

void SaveFileBytes(const std::vector<std::uint8_t>& bytes, const QString& path)
{
    WriteWhole(path, reinterpret_cast<const char*>(bytes.data()), static_cast<qint64>(bytes.size()));
}

void SavePngFile(const platform::TBitmap& bitmap, const QString& path)
{
    if (!bitmap.Bits())
        throw platform::EWriteError();
    // Three bytes a pixel and no alpha channel: the PNG holds what the BMP holds.
    QImage pixels = ImageOf(bitmap).convertToFormat(QImage::Format_RGB888);
    pixels.setDotsPerMeterX(kPixelsPerMetre);
    pixels.setDotsPerMeterY(kPixelsPerMetre);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "png");
    if (!writer.write(pixels))
        throw platform::EWriteError();
    WriteWhole(path, bytes.constData(), bytes.size());
}

}  // namespace app
