/*
 * Checks that bitmaps come out as the right BMP and PNG data, both as bytes in memory and as files
 * on disk. The expected BMP bytes come from two independent sources, Qt's own writer and a writer
 * spelled out by hand below, and saved files are also read back through QImage and compared colour
 * by colour. The failure tests make a save go wrong, by a bad path or a lowered file size limit,
 * and then check the error text and that the directory holds just what it held before.
 */
#include <gtest/gtest.h>

#include <QBuffer>
#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QImageWriter>
#include <QTemporaryDir>
#include <cstdint>
#include <memory>
#include <random>
#include <vector>

#if defined(Q_OS_UNIX)
#include <sys/resource.h>

#include <csignal>
#endif

#include "app/PictureFile.h"
#include "platform/BmpFile.h"
#include "platform/Exceptions.h"
#include "platform/TBitmap.h"
#include "tests/support/BitmapPixels.h"
#include "tests/support/Strings.h"
#include "tests/support/CorePixels.h"

using app::SaveBmpFile;
using app::SavePngFile;
using platform::BlueOf;
using platform::EWriteError;
using platform::FromPixel;
using platform::GreenOf;
using platform::RedOf;
using platform::RGBColor;
using platform::TBitmap;
using platform::TCanvas;
using platform::TColor;

namespace {

// Colours go row by row from the top left. QImage::pixel converts from whatever format the image
// is stored in, so a 24-bit image read from a file compares equal to a 32-bit one in memory.
std::vector<TColor> Pixels(const QImage& image)
{
    std::vector<TColor> pixels;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            pixels.push_back(FromPixel(image.pixel(x, y)));
    return pixels;
}

// What Qt's BMP writer makes of the pixels at 96 dots per inch, which the
// program once saved with.
QByteArray QtBmp(QImage pixels)
{
    // 96 dots per inch is 96 / 0.0254 = 3779.5 dots a metre, rounded to 3780. The header stores
    // both values, so the byte comparisons depend on them. The image is taken by value, which
    // leaves the caller's resolution alone.
    pixels.setDotsPerMeterX(3780);
    pixels.setDotsPerMeterY(3780);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "bmp");
    EXPECT_TRUE(writer.write(pixels));
    return bytes;
}

// The QByteArray constructor copies the data, so the result stays valid after a temporary vector
// passed in is gone.
QByteArray Bytes(const std::vector<std::uint8_t>& bytes)
{
    return QByteArray(reinterpret_cast<const char*>(bytes.data()), static_cast<qsizetype>(bytes.size()));
}

// Random pixels of every kind, the alpha byte too, at widths whose rows need
// each amount of padding: the core's bytes are Qt's writer's.
TEST(BmpFileBytes, AreQtWritersBytes)
{
    // The fixed seed gives the same pixels on every run, so a failure can be repeated.
    std::mt19937 random(3780);
    // A row takes 3 bytes a pixel: widths 1, 2, 3, 5 and 47 give 3, 6, 9, 15 and 141 bytes, which
    // need 1, 2, 3, 1 and 3 bytes of padding.
    for (const int width : {1, 2, 3, 5, 47}) {
        for (const int height : {1, 4}) {
            SCOPED_TRACE(std::to_string(width) + " x " + std::to_string(height));
            TBitmap bitmap;
            bitmap.SetWidth(width);
            bitmap.SetHeight(height);
            std::uint32_t* bits = bitmap.WritableBits();
            for (int i = 0; i < width * height; ++i)
                bits[i] = static_cast<std::uint32_t>(random());
            EXPECT_EQ(Bytes(platform::BmpFileBytes(bitmap)), QtBmp(app::ImageOf(bitmap)));
        }
    }
}

// Qt writes no file of an image without pixels: such a bitmap is the two
// headers alone, with its width and height and no pixel data.
TEST(BmpFileBytes, BitmapWithoutPixelsIsTheHeadersAlone)
{
    TBitmap bitmap;
    bitmap.SetWidth(7);
    const QByteArray bytes = Bytes(platform::BmpFileBytes(bitmap));
    // The headers of a 7 x 1 bitmap serve as the pattern, since the width and the constant fields
    // are the same. Its row is 21 bytes padded to 24, so its file size of 78, height of 1 and data
    // size of 24 are the fields that must be overwritten.
    QByteArray expected = QtBmp(app::ImageOf(*PaintedBitmap(7, 1))).left(54);
    // Stores the low byte first, as BMP headers do: 54 becomes 36 00 00 00 in hexadecimal.
    const auto put32 = [&expected](int at, std::uint32_t value) {
        for (int i = 0; i < 4; ++i)
            expected[at + i] = static_cast<char>((value >> (8 * i)) & 0xFF);
    };
    put32(2, 54);  // file size
    put32(22, 0);  // height
    put32(34, 0);  // pixel data size
    EXPECT_EQ(bytes, expected);
}

// Starts from the highest byte and shifts it up as the lower ones follow, so 36 00 00 00 gives 54.
// The cast to an unsigned byte matters where char is signed: a byte of 0x80 or more would
// otherwise extend its sign over the bits already gathered. At least four bytes must remain from
// the given position.
std::uint32_t Le32(const QByteArray& bytes, int at)
{
    std::uint32_t value = 0;
    for (int i = 3; i >= 0; --i)
        value = value << 8 | static_cast<std::uint8_t>(bytes[at + i]);
    return value;
}

TEST(BitmapFile, SavedBmpReadsBackPixelForPixel)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("picture.bmp"));
    auto bitmap = PaintedBitmap(47, 33);
    SaveBmpFile(*bitmap, path);

    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    const int rowBytes = 144;  // 47 * 3 padded to a multiple of 4
    // 54 + 144 * 33 = 4806 bytes. This is an ASSERT because the checks below index into the array.
    ASSERT_EQ(bytes.size(), 54 + rowBytes * 33);
    EXPECT_EQ(bytes.left(2), QByteArray("BM"));
    EXPECT_EQ(Le32(bytes, 2), static_cast<std::uint32_t>(bytes.size()));
    EXPECT_EQ(Le32(bytes, 10), 54u);
    EXPECT_EQ(Le32(bytes, 14), 40u);
    EXPECT_EQ(Le32(bytes, 18), 47u);
    EXPECT_EQ(Le32(bytes, 22), 33u);  // positive: bottom row first
    // The bit count is a 2-byte field, so the mask drops the first half of the compression field
    // that follows it at 30.
    EXPECT_EQ(Le32(bytes, 28) & 0xFFFF, 24u);
    EXPECT_EQ(Le32(bytes, 30), 0u);
    // The first stored pixel is the bottom left one, blue first.
    const TColor bottomLeft = DistinctColour(0, 32);
    EXPECT_EQ(static_cast<std::uint8_t>(bytes[54]), BlueOf(bottomLeft));
    EXPECT_EQ(static_cast<std::uint8_t>(bytes[55]), GreenOf(bottomLeft));
    EXPECT_EQ(static_cast<std::uint8_t>(bytes[56]), RedOf(bottomLeft));

    const QImage read(path, "BMP");
    ASSERT_FALSE(read.isNull());
    ASSERT_EQ(read.size(), QSize(47, 33));
    EXPECT_EQ(Pixels(read), Pixels(PixelsOf(*bitmap)));
}

// The BMP file as the program wrote it by hand before Qt's writer did it:
// both headers, 96 dots per inch, 24-bit BGR rows bottom first, each padded
// to a multiple of 4 bytes. The file written must have the same bytes.
QByteArray ReferenceBmp(const QImage& image)
{
    const int width = image.width(), height = image.height();
    // Integer division rounds up to a multiple of 4: width 5 gives (15 + 3) / 4 * 4 = 16, and
    // width 4 stays at 12.
    const int rowBytes = (width * 3 + 3) / 4 * 4;
    QByteArray bytes;
    // Appends the low bytes of the value first, so 0x4D42 in 2 bytes comes out as 42 4D, the
    // letters BM. The calls below must keep the order of the header fields, as each one just adds
    // to the end.
    const auto put = [&](std::uint32_t value, int size) {
        for (int i = 0; i < size; ++i)
            bytes.append(static_cast<char>((value >> (8 * i)) & 0xFF));
    };
    put(0x4D42, 2);
    put(static_cast<std::uint32_t>(54 + rowBytes * height), 4);
    put(0, 4);
    put(54, 4);
    put(40, 4);
    put(static_cast<std::uint32_t>(width), 4);
    put(static_cast<std::uint32_t>(height), 4);
    put(1, 2);
    put(24, 2);
    put(0, 4);
    put(static_cast<std::uint32_t>(rowBytes * height), 4);
    put(3780, 4);
    put(3780, 4);
    put(0, 4);
    put(0, 4);
    // The height in the header is positive, which means that the bottom row is stored first.
    for (int y = height - 1; y >= 0; --y) {
        for (int x = 0; x < width; ++x) {
            const TColor c = FromPixel(image.pixel(x, y));
            bytes.append(static_cast<char>(BlueOf(c)));
            bytes.append(static_cast<char>(GreenOf(c)));
            bytes.append(static_cast<char>(RedOf(c)));
        }
        // From 0 to 3 zero bytes; at width 47 it is 144 - 141 = 3.
        bytes.append(QByteArray(rowBytes - width * 3, '\0'));
    }
    return bytes;
}

TEST(BitmapFile, WrittenFileHasTheBytesOfTheReferenceWriter)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    for (const QSize size : {QSize(1, 1), QSize(3, 2), QSize(5, 7), QSize(47, 33), QSize(810, 570)}) {
        SCOPED_TRACE(QStringLiteral("%1 x %2").arg(size.width()).arg(size.height()).toStdString());
        auto bitmap = PaintedBitmap(size.width(), size.height());
        // The name is the same for each size, so from the second size on the save also replaces
        // the smaller file of the round before.
        const QString path = dir.filePath(QStringLiteral("picture.bmp"));
        SaveBmpFile(*bitmap, path);
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        const QByteArray written = file.readAll();
        const QByteArray reference = ReferenceBmp(PixelsOf(*bitmap));
        ASSERT_EQ(written.size(), reference.size());
        // Compared inside EXPECT_TRUE so that a mismatch does not print the arrays: the largest
        // file has 54 + 2432 * 570 = 1386294 bytes.
        EXPECT_TRUE(written == reference);
    }
}

TEST(BitmapFile, SavingReplacesAnExistingFile)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("old.bmp"));
    {
        QFile old(path);
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        // Far longer than the 54 + 16 * 3 = 102 bytes of the new file, so a save that overwrote
        // the start without cutting off the rest would show in the size.
        old.write(QByteArray(100000, 'x'));
    }
    auto bitmap = PaintedBitmap(5, 3);
    SaveBmpFile(*bitmap, path);
    EXPECT_EQ(QFile(path).size(), 54 + 16 * 3);
    const QImage read(path, "BMP");
    EXPECT_EQ(Pixels(read), Pixels(PixelsOf(*bitmap)));
    // The listing would also show a temporary file left beside the target.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("old.bmp")});
}

TEST(BitmapFile, UncreatableFileThrowsAndLeavesNothing)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    QDir(dir.path()).mkdir(QStringLiteral("folder"));
    {
        QFile plain(dir.filePath(QStringLiteral("plain")));
        ASSERT_TRUE(plain.open(QIODevice::WriteOnly));
        plain.write("keep");
    }
    // Three ways in which creation fails: the parent folder does not exist, the path itself is a
    // folder, and the parent is a plain file.
    const QString paths[] = {
        dir.filePath(QStringLiteral("missing/picture.bmp")),
        dir.filePath(QStringLiteral("folder")),
        dir.filePath(QStringLiteral("plain/picture.bmp")),
    };
    auto bitmap = PaintedBitmap(4, 4);
    for (const QString& path : paths) {
        try {
            SaveBmpFile(*bitmap, path);
            // Records the failure without leaving the test, so the remaining paths are still
            // tried.
            ADD_FAILURE() << "no error for " << path.toStdString();
        } catch (const platform::EFCreateError& e) {
            EXPECT_EQ(Q(e.Message()), QStringLiteral("Cannot create file ") + path);
        }
    }
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
              (QStringList{QStringLiteral("folder"), QStringLiteral("plain")}));
    EXPECT_TRUE(QDir(dir.filePath(QStringLiteral("folder"))).isEmpty());
    QFile plain(dir.filePath(QStringLiteral("plain")));
    ASSERT_TRUE(plain.open(QIODevice::ReadOnly));
    EXPECT_EQ(plain.readAll(), QByteArray("keep"));
}

#if defined(Q_OS_UNIX)
// A file size limit makes the write fail part way through.
TEST(BitmapFile, FailedWriteKeepsTheOldFile)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("old.bmp"));
    {
        QFile old(path);
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("old picture");
    }
    auto bitmap = PaintedBitmap(100, 100);

    // By default SIGXFSZ ends the process when a write passes the limit. Ignored, it lets the
    // write return an error, which the save can then report.
    const auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit previous{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &previous), 0);
    rlimit small = previous;
    // Only the soft limit is lowered, so the process may raise it again afterwards without
    // privileges. The bitmap needs 54 + 300 * 100 = 30054 bytes, well over 4096.
    small.rlim_cur = 4096;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    QString error;
    try {
        SaveBmpFile(*bitmap, path);
    } catch (const EWriteError& e) {
        error = Q(e.Message());
    }
    // The limit holds for the whole process, so it is lifted before the checks, whose own output
    // may go to a file.
    setrlimit(RLIMIT_FSIZE, &previous);
    std::signal(SIGXFSZ, previousHandler);

    EXPECT_EQ(error, QStringLiteral("Stream write error"));
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("old.bmp")});
    QFile old(path);
    ASSERT_TRUE(old.open(QIODevice::ReadOnly));
    EXPECT_EQ(old.readAll(), QByteArray("old picture"));
}

// Files smaller than Qt's write buffer: the cut shows all the same, and
// neither a part of the new file nor a temporary one stays behind.
TEST(BitmapFile, SmallFileCutShortKeepsTheOldFile)
{
    struct Row {
        const char* name;
        bool png;
        int width, height;
        rlim_t limit;
    };
    // 54 + 120 * 20 = 2454 bytes of bitmap; the PNG of 47 x 33 pixels takes
    // some hundred bytes, its headers alone some fifty.
    const std::vector<Row> table{{"small.bmp", false, 40, 20, 1024}, {"small.png", true, 47, 33, 128}};
    for (const Row& row : table) {
        SCOPED_TRACE(row.name);
        QTemporaryDir dir;
        ASSERT_TRUE(dir.isValid());
        const QString path = dir.filePath(QString::fromLatin1(row.name));
        {
            QFile old(path);
            ASSERT_TRUE(old.open(QIODevice::WriteOnly));
            old.write("old picture");
        }
        auto bitmap = PaintedBitmap(row.width, row.height);
        const auto save = [&](const QString& to) { row.png ? SavePngFile(*bitmap, to) : SaveBmpFile(*bitmap, to); };
        // Unlimited, the file would exceed the limit.
        save(dir.filePath(QStringLiteral("whole")));
        // Guards the test itself: if the whole file fitted within the limit, the limited save
        // below would succeed and show nothing about a cut.
        ASSERT_GT(static_cast<rlim_t>(QFile(dir.filePath(QStringLiteral("whole"))).size()), row.limit);
        // Removed so that the listing at the end can expect the target as the sole file.
        QFile::remove(dir.filePath(QStringLiteral("whole")));

        const auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);
        rlimit previous{};
        ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &previous), 0);
        rlimit small = previous;
        small.rlim_cur = row.limit;
        ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
        QString error;
        try {
            // The limit is lowered only now, after the old file and the unlimited copy have been
            // written, so that it affects this save alone.
            save(path);
        } catch (const EWriteError& e) {
            error = Q(e.Message());
        }
        setrlimit(RLIMIT_FSIZE, &previous);
        std::signal(SIGXFSZ, previousHandler);

        EXPECT_EQ(error, QStringLiteral("Stream write error"));
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{QString::fromLatin1(row.name)});
        QFile old(path);
        ASSERT_TRUE(old.open(QIODevice::ReadOnly));
        EXPECT_EQ(old.readAll(), QByteArray("old picture"));
    }
}
#endif

TEST(BitmapFile, SavedPngReadsBackPixelForPixelIn24Bits)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("picture.png"));
    auto bitmap = PaintedBitmap(47, 33);
    SavePngFile(*bitmap, path);

    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    // The 8-byte signature and the complete IHDR chunk: 4 bytes of length, 4 of name, 13 of data
    // and 4 of checksum make 33, which covers each index used below.
    ASSERT_GE(bytes.size(), 33);
    EXPECT_EQ(bytes.left(8), QByteArray("\x89PNG\r\n\x1a\n", 8));
    EXPECT_EQ(bytes.mid(12, 4), QByteArray("IHDR"));
    // The width fills bytes 16 to 19 and the height 20 to 23. Both values are below 256, so the
    // last byte of each holds the number.
    EXPECT_EQ(static_cast<std::uint8_t>(bytes[19]), 47);  // width, big-endian
    EXPECT_EQ(static_cast<std::uint8_t>(bytes[23]), 33);  // height
    EXPECT_EQ(static_cast<std::uint8_t>(bytes[24]), 8);  // bits a channel
    EXPECT_EQ(static_cast<std::uint8_t>(bytes[25]), 2);  // red, green, blue; no alpha

    const QImage read(path, "PNG");
    ASSERT_FALSE(read.isNull());
    ASSERT_EQ(read.size(), QSize(47, 33));
    EXPECT_FALSE(read.hasAlphaChannel());
    EXPECT_EQ(Pixels(read), Pixels(PixelsOf(*bitmap)));
}

}  // namespace
