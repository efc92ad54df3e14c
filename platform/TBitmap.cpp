#include "platform/TBitmap.h"

#include <QFile>
#include <QFileInfo>
#include <unistd.h>

#include <QBuffer>
#include <QByteArray>
#include <QImageWriter>
#include <QSaveFile>
#include <algorithm>
#include <cstdint>
#include <cstring>

#include "platform/Exceptions.h"

namespace platform {

namespace {

constexpr std::uint32_t kWhitePixel = 0xFFFFFFFFu;
constexpr int kFileHeaderSize = 14;
constexpr int kInfoHeaderSize = 40;
constexpr std::int32_t kPixelsPerMetre = 3780;  // 96 dots per inch

void Put16(char*& out, std::uint16_t value)
{
    *out++ = static_cast<char>(value & 0xFF);
    *out++ = static_cast<char>(value >> 8);
}

void Put32(char*& out, std::uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        *out++ = static_cast<char>((value >> (8 * i)) & 0xFF);
}

}  // namespace

void TBitmap::SetWidth(int width)
{
    Resize(width, height_);
}

void TBitmap::SetHeight(int height)
{
    Resize(width_, height);
}

// The image object itself stays in place, because the canvas refers to it.
void TBitmap::Resize(int width, int height)
{
    width = std::max(width, 0);
    height = std::max(height, 0);
    if (width == width_ && height == height_)
        return;
    QImage resized;
    if (width > 0 && height > 0) {
        resized = QImage(width, height, QImage::Format_RGB32);
        resized.fill(kWhitePixel);
        if (!image_.isNull()) {
            const QImage old = image_.format() == QImage::Format_RGB32
                                   ? image_
                                   : image_.convertToFormat(QImage::Format_RGB32);
            const int keepWidth = std::min(width, old.width());
            const int keepHeight = std::min(height, old.height());
            for (int y = 0; y < keepHeight; ++y)
                std::memcpy(resized.scanLine(y), old.constScanLine(y),
                            static_cast<std::size_t>(keepWidth) * sizeof(std::uint32_t));
        }
    }
    image_ = std::move(resized);
    width_ = width;
    height_ = height;
    origin_ = QImage();
    drawn_.Reset(image_.width(), image_.height());
    drawn_.Noted(image_);
    if (canvas_)
        canvas_->ImageReplaced();
}

// The pixels can be put back when they are ours alone, were the source's
// when last assigned, and every change since went through the canvas; the
// source still holding those very pixels means they are unchanged.
bool TBitmap::CanPutBack(const TBitmap& source)
{
    if (image_.isNull() || !image_.isDetached() || origin_.isNull() ||
        origin_.cacheKey() != source.image_.cacheKey() || image_.size() != source.image_.size() ||
        image_.format() != source.image_.format())
        return false;
    drawn_.Check(image_);
    return !drawn_.Lost(DrawnTiles::SinceOrigin);
}

namespace {
// The one colour of every pixel, if there is one.
std::optional<std::uint32_t> OneColour(const QImage& image)
{
    if (image.isNull() || image.format() != QImage::Format_RGB32)
        return std::nullopt;
    const std::uint32_t colour = reinterpret_cast<const std::uint32_t*>(image.constScanLine(0))[0];
    for (int y = 0; y < image.height(); ++y) {
        const auto* row = reinterpret_cast<const std::uint32_t*>(image.constScanLine(y));
        if (std::any_of(row, row + image.width(), [colour](std::uint32_t pixel) { return pixel != colour; }))
            return std::nullopt;
    }
    return colour;
}
}  // namespace

// The canvas object is kept, so references to it stay valid, but its state
// is that of a new one.
void TBitmap::Assign(const TBitmap& source)
{
    if (&source == this)
        return;
    if (CanPutBack(source)) {
        uchar* to = image_.bits();
        const qsizetype toStride = image_.bytesPerLine();
        const QImage& from = source.image_;
        // A blank picture is mostly one colour: writing it spares reading
        // the source, whose rows are as scattered as the picture's.
        if (originKey_ != origin_.cacheKey()) {
            originKey_ = origin_.cacheKey();
            originColour_ = OneColour(origin_);
        }
        drawn_.TakeSinceOrigin([&](const QRect& r) {
            const auto bytes = static_cast<std::size_t>(r.width()) * sizeof(std::uint32_t);
            for (int y = r.top(); y <= r.bottom(); ++y) {
                uchar* row = to + y * toStride + r.left() * 4;
                if (originColour_)
                    std::fill_n(reinterpret_cast<std::uint32_t*>(row), r.width(), *originColour_);
                else
                    std::memcpy(row, from.constScanLine(y) + r.left() * 4, bytes);
            }
        });
        drawn_.Noted(image_);
    } else if (image_.cacheKey() != source.image_.cacheKey()) {
        // Pixels of its own of the same shape are written over rather than
        // shared and then copied into a new block at the first drawing: the
        // first writing of a new block of a picture's size faults in each of
        // its pages, many times the cost of the copy.
        if (!image_.isNull() && image_.isDetached() && image_.size() == source.image_.size() &&
            image_.format() == source.image_.format() && image_.bytesPerLine() == source.image_.bytesPerLine())
            std::memcpy(image_.bits(), source.image_.constBits(), static_cast<std::size_t>(image_.sizeInBytes()));
        else
            image_ = source.image_;
        drawn_.Reset(image_.width(), image_.height());
        drawn_.Noted(image_);
    }
    // Whichever way, the pixels are now the source's.
    drawn_.Clear(DrawnTiles::SinceOrigin);
    origin_ = source.image_;
    width_ = source.width_;
    height_ = source.height_;
    if (canvas_) {
        canvas_->ImageReplaced();
        canvas_->Pen = TPen{};
        canvas_->Brush = TBrush{};
        canvas_->Font = TFont{};
        canvas_->MoveTo(0, 0);
    }
}

void TBitmap::OwnPixels()
{
    if (image_.isNull() || image_.isDetached())
        return;
    drawn_.Check(image_);
    image_.detach();
    // The same pixels, in a block of their own: nothing the records hold
    // changed, but the canvas must not write where it found them before.
    drawn_.Noted(image_);
    if (canvas_)
        canvas_->ImageReplaced();
}

TCanvas& TBitmap::Canvas()
{
    if (!canvas_)
        canvas_ = std::make_unique<TCanvas>(image_, &drawn_);
    return *canvas_;
}

std::vector<QRect> TBitmap::ChangedSince(std::uint64_t mark)
{
    drawn_.Check(image_);
    if (mark != mark_ || drawn_.Lost(DrawnTiles::SinceShown))
        return {QRect(0, 0, image_.width(), image_.height())};
    return drawn_.Rects(DrawnTiles::SinceShown);
}

std::uint64_t TBitmap::MarkShown()
{
    drawn_.Check(image_);
    drawn_.Clear(DrawnTiles::SinceShown);
    return ++mark_;
}

void TBitmap::StartDrawnBounds()
{
    drawn_.Check(image_);
    drawn_.StartBounds();
}

QRect TBitmap::DrawnBounds()
{
    drawn_.Check(image_);
    return drawn_.Bounds();
}

namespace {
bool NameFitsFolder(const QString& path)
{
    const QFileInfo info(path);
    const QByteArray name = QFile::encodeName(info.fileName());
    const QByteArray folder = QFile::encodeName(info.absolutePath());
    const long limit = pathconf(folder.constData(), _PC_NAME_MAX);
    return limit <= 0 || name.size() <= limit;
}

// The file's bytes in the format, at 96 dots per inch.
QByteArray Encoded(QImage pixels, const char* format)
{
    pixels.setDotsPerMeterX(kPixelsPerMetre);
    pixels.setDotsPerMeterY(kPixelsPerMetre);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, format);
    if (!writer.write(pixels))
        throw EWriteError();
    return bytes;
}

// The whole file is made in memory and written in one go.
void WriteWhole(const QString& path, const QByteArray& bytes)
{
    // The new file is written beside the old one and put in its place at the
    // end, so a name the file system refuses shows only then; ask first.
    if (!NameFitsFolder(path))
        throw EFCreateError(path.toStdU16String());
    // The new file would be put in the place of a FIFO, a device or a socket
    // (as root even in /dev); such a name is refused as one that cannot be made.
    const QFileInfo existing(path);
    if (existing.exists() && !existing.isFile())
        throw EFCreateError(path.toStdU16String());
    QSaveFile file(path);
    // Unbuffered, so that a write cut short shows here: a buffered one that
    // the final flush cuts short still commits, leaving a truncated file.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        throw EFCreateError(path.toStdU16String());
    if (file.write(bytes) != bytes.size()) {
        file.cancelWriting();
        throw EWriteError();
    }
    if (!file.commit())
        throw EWriteError();
}
}  // namespace

// Qt writes 24-bit BGR rows, bottom row first, each padded to a multiple of
// 4 bytes. A bitmap without pixels, which Qt does not write, is the two
// headers alone.
void TBitmap::SaveToFile(const QString& path) const
{
    if (!image_.isNull()) {
        WriteWhole(path, Encoded(image_, "bmp"));
        return;
    }
    QByteArray bytes(kFileHeaderSize + kInfoHeaderSize, '\0');
    char* out = bytes.data();
    Put16(out, 0x4D42);  // "BM"
    Put32(out, static_cast<std::uint32_t>(bytes.size()));
    Put32(out, 0);
    Put32(out, kFileHeaderSize + kInfoHeaderSize);
    Put32(out, kInfoHeaderSize);
    Put32(out, static_cast<std::uint32_t>(width_));
    Put32(out, static_cast<std::uint32_t>(height_));
    Put16(out, 1);   // planes
    Put16(out, 24);  // bits per pixel
    Put32(out, 0);   // uncompressed
    Put32(out, 0);   // no pixel data
    Put32(out, kPixelsPerMetre);
    Put32(out, kPixelsPerMetre);
    WriteWhole(path, bytes);
}

void TBitmap::SaveToPngFile(const QString& path) const
{
    if (image_.isNull())
        throw EWriteError();
    // Three bytes a pixel and no alpha channel: the PNG holds what the BMP holds.
    WriteWhole(path, Encoded(image_.convertToFormat(QImage::Format_RGB888), "png"));
}

}  // namespace platform
