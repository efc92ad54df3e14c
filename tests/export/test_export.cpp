/*
 * Checks how a picture with up to two lines of text over it is composed in a buffer and written as
 * a bitmap or a PNG, how the save dialog arrives at a path, and how the window's menu commands
 * join the two. The picture carries a known pattern of row colours, so comparing a saved file with
 * a copy taken beforehand shows just the text boxes. Export tests work in a fresh temporary
 * folder, and after a failure they look for stray files there and for the composed picture in the
 * buffer. Dialog tests drive Qt's own widget dialog, through a polling timer where it runs
 * modally. Menu tests use the whole window but answer its SavePicture callback themselves and
 * collect error messages through the error sink.
 */
#include <gtest/gtest.h>

#include "tests/support/TestHelpers.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileDialog>
#include <QImage>
#include <QLineEdit>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <cmath>
#include <csignal>
#include <functional>
#include <memory>
#include <optional>
#include <ostream>
#include <sys/resource.h>
#include <sys/stat.h>
#include <vector>

#include "app/PictureExport.h"
#include "app/QtTextPainter.h"
#include "platform/ErrorReport.h"
#include "platform/Exceptions.h"
#include "settings/SettingsDialog.h"
#include "tests/support/BitmapPixels.h"
#include "tests/support/MainWindowParts.h"
#include "tests/support/ProgramUnderTest.h"
#include "tests/support/Strings.h"

using app::ExportPictureTo;
using app::FirstSaveFolder;
using app::MakeSaveDialog;
using app::PictureSaveDialog;
using platform::EWriteError;
using platform::SetErrorSink;
using platform::TBitmap;

namespace {

// The size of the test picture, which the expected numbers below rest on. A row of 810 * 3 = 2430
// bytes is no multiple of four, so the rows of a 24-bit bitmap need two bytes of padding each.
constexpr int kWidth = 810;
constexpr int kHeight = 570;

// A picture in which every row has a colour of its own, none of them white or
// black, so that the white boxes and black letters of the text stand out.
void Paint(TBitmap& picture, int width = kWidth, int height = kHeight)
{
    // The size is set before the drawing, as the lines below must fall inside the new bitmap.
    picture.SetWidth(width);
    picture.SetHeight(height);
    platform::TCanvas& canvas = picture.Canvas();
    for (int y = 0; y < height; ++y) {
        // Red runs from 30 to 229, green from 60 to 209 and blue from 90 to 209, so no row reaches
        // 0 or 255. The three periods together repeat only after 600 rows, more than the 570
        // drawn: rows 0 and 200 share red 30, but their greens are 60 and 60 + 1400 % 150 = 110.
        canvas.Pen.Color = platform::RGBColor(30 + y % 200, 60 + (y * 7) % 150, 90 + (y * 13) % 120);
        canvas.MoveTo(0, y);
        canvas.LineTo(width, y);
    }
}

// Brings images to one format before they are compared, since QImage's == is false for images of
// different formats even when their colours agree.
QImage Rgb32(const QImage& image)
{
    return image.convertToFormat(QImage::Format_RGB32);
}

// Reads a saved picture back. A file that is missing or cannot be decoded gives a null image of
// size 0 x 0, so the tests notice it by the size or by the comparison.
QImage Load(const QString& path)
{
    return Rgb32(QImage(path));
}

// Compares red, green and blue only. The top byte is alpha, which may differ between formats
// without any visible difference.
bool SameRgb(QRgb a, QRgb b)
{
    return (a & 0xFFFFFFu) == (b & 0xFFFFFFu);
}

// Lists the pixels of a whose colour differs in b, row by row from the top. The loops follow the
// size of a, so b must be at least as large; callers that load a file check its size first.
std::vector<QPoint> Differences(const QImage& a, const QImage& b)
{
    std::vector<QPoint> points;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            if (!SameRgb(a.pixel(x, y), b.pixel(x, y)))
                points.emplace_back(x, y);
    return points;
}

// The smallest rectangle that holds all the points, each counted as one pixel: (15,15) and (17,16)
// give a box 3 wide and 2 high. Without points the result is the null rectangle, which united()
// also ignores as the starting value.
QRect Bounds(const std::vector<QPoint>& points)
{
    QRect r;
    for (const QPoint& p : points)
        r = r.united(QRect(p, QSize(1, 1)));
    return r;
}

// The points of a band of rows.
std::vector<QPoint> InRows(const std::vector<QPoint>& points, int top, int bottom)
{
    // The top row belongs to the band and the bottom one does not. The bands 15 to 30 and 30 to 45
    // therefore share no point: row 30 counts for the second line of text only.
    std::vector<QPoint> band;
    for (const QPoint& p : points)
        if (p.y() >= top && p.y() < bottom)
            band.push_back(p);
    return band;
}

// A text box written with the canvas defaults: it starts exactly at its
// corner and holds nothing but the white box and black letters, both of them.
void ExpectTextBox(const QImage& saved, const std::vector<QPoint>& changed, QPoint corner)
{
    // A fatal failure here leaves only this helper, and the calling test goes on. The check comes
    // first because the bounds of no points say nothing about a box.
    ASSERT_FALSE(changed.empty()) << "no text at " << corner.x() << "," << corner.y();
    // The picture has no white or black of its own, so each pixel of a text box counts as changed
    // and the bounds of the changes are the whole box, margins included.
    const QRect box = Bounds(changed);
    EXPECT_EQ(box.topLeft(), corner);
    EXPECT_GE(box.width(), 10);
    // The two lines start at rows 15 and 30, so a box may be at most 15 rows high before it covers
    // the line below.
    EXPECT_LE(box.height(), 15) << "a box reaches into the next line";
    int white = 0;
    int black = 0;
    for (int y = box.top(); y <= box.bottom(); ++y)
        for (int x = box.left(); x <= box.right(); ++x) {
            const QRgb p = saved.pixel(x, y) & 0xFFFFFFu;
            white += p == 0xFFFFFFu;
            black += p == 0;
            // A third colour would mean smoothed letters, or a gap in the box through which the
            // picture shows. Stopping at the first such pixel keeps one fault from filling the
            // log.
            ASSERT_TRUE(p == 0xFFFFFFu || p == 0) << "pixel " << x << "," << y << " of the box is neither";
        }
    // Both counts must be above zero: a box without letters or letters without a box would pass
    // the pixel check above.
    EXPECT_GT(white, 0);
    EXPECT_GT(black, 0);
}

// The common ground of the export tests: a source picture with the row pattern, a buffer for the
// composed result, and a temporary folder that is removed together with the fixture.
class ExportTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A fatal failure in SetUp keeps the test body from running, so no test writes to a folder
        // that does not exist.
        ASSERT_TRUE(dir.isValid());
        Paint(image.Picture());
        // The deep copy is the reference for later comparisons and stays as it is even if an
        // export draws on the picture.
        before = PixelsOf(image.Picture()).copy();
    }

    // Only joins the names. Nothing is created, and the name may lead into a folder that is not
    // there.
    QString Path(const QString& name) const { return dir.filePath(name); }

    // Hidden files are listed too, so that a temporary file with a leading dot does not go
    // unnoticed. Folders and, as QDir counts them as system files, FIFOs are left out.
    QStringList Files() const { return QDir(dir.path()).entryList(QDir::Files | QDir::Hidden); }

    QTemporaryDir dir;
    // The size given here is that of the control. The picture inside has a size of its own, set by
    // Paint, and the area size tests change one without the other.
    platform::TImage image{kWidth, kHeight};
    TBitmap buffer;
    QImage before;
};

// ---- composing and writing ----------------------------------------------------

struct LinesCase {
    const char* name;
    // An empty line stands for no text at all: not even a white box may appear in its place.
    QString line1;
    QString line2;
};

// GoogleTest finds this function by the type of its argument and prints the case's name in
// messages, where it would otherwise dump the bytes of the struct.
void PrintTo(const LinesCase& c, std::ostream* os)
{
    *os << c.name;
}

// WithParamInterface adds GetParam() to a fixture that already derives from Test; TestWithParam
// would bring in Test a second time.
class ExportLinesTest : public ExportTest, public ::testing::WithParamInterface<LinesCase> {};

TEST_P(ExportLinesTest, TextOnlyInsideTheBoxesAndThePictureUnchanged)
{
    const LinesCase& c = GetParam();
    const QString path = Path(QStringLiteral("lines.bmp"));
    ExportPictureTo(buffer, image, c.line1, c.line2, path);

    const QImage saved = Load(path);
    ASSERT_EQ(saved.size(), QSize(kWidth, kHeight));
    // The saved file is compared with the picture as it was before the export, so what differs is
    // what the export added.
    const std::vector<QPoint> changed = Differences(saved, before);
    const std::vector<QPoint> first = InRows(changed, 15, 30);
    const std::vector<QPoint> second = InRows(changed, 30, 45);
    // The two bands share no row, so their counts add up to the total only if no pixel outside
    // rows 15 to 44 changed. Stray pixels beside a box in its own band are caught by
    // ExpectTextBox, whose bounds would then take in picture colours.
    EXPECT_EQ(first.size() + second.size(), changed.size()) << "the file differs from the picture outside the lines";
    if (c.line1.isEmpty())
        EXPECT_TRUE(first.empty()) << "an empty first line wrote something";
    else
        ExpectTextBox(saved, first, QPoint(15, 15));
    if (c.line2.isEmpty())
        EXPECT_TRUE(second.empty()) << "an empty second line wrote something";
    else
        ExpectTextBox(saved, second, QPoint(15, 30));

    // The buffer is both the place where the picture is composed and a result the caller can look
    // at, so it must agree with the file pixel for pixel.
    EXPECT_EQ(Rgb32(PixelsOf(buffer)), saved) << "the buffer holds what was written";
    EXPECT_EQ(PixelsOf(image.Picture()), before) << "the text reached the picture";
}

// The four cases cover each combination of an empty and a filled line. The function at the end
// makes the case name part of the test name, so names must differ and consist of letters and
// digits only.
INSTANTIATE_TEST_SUITE_P(
    Lines, ExportLinesTest,
    ::testing::Values(LinesCase{"Neither", QString(), QString()},
                      LinesCase{"FirstOnly", QStringLiteral("Скорость цилиндра равна:   2.5;  Vx = 2;  Vy = 1.5"),
                                QString()},
                      LinesCase{"SecondOnly", QString(), QStringLiteral("Ускорение цилиндра равно: 1")},
                      LinesCase{"Both", QStringLiteral("400 : 300"), QStringLiteral("Ускорение цилиндра равно: 1")}),
    [](const auto& info) { return std::string(info.param.name); });

// A size for the control on screen, independent of the size of the picture in it.
struct AreaSizeCase {
    const char* name;
    int width;
    int height;
};

void PrintTo(const AreaSizeCase& c, std::ostream* os)
{
    *os << c.name << " " << c.width << "x" << c.height;
}

class ExportAreaSizeTest : public ExportTest, public ::testing::WithParamInterface<AreaSizeCase> {};

TEST_P(ExportAreaSizeTest, FileHasThePicturesOwnSize)
{
    // Only the control is resized. The picture stays 810 x 570, and the file must follow the
    // picture, even when the control is 0 x 0.
    image.SetWidth(GetParam().width);
    image.SetHeight(GetParam().height);
    const QString path = Path(QStringLiteral("sized.bmp"));
    ExportPictureTo(buffer, image, QString(), QString(), path);

    EXPECT_EQ(buffer.Width(), kWidth);
    EXPECT_EQ(buffer.Height(), kHeight);
    const QImage saved = Load(path);
    EXPECT_EQ(saved, before) << "the file is the picture itself, pixel for pixel";
}

INSTANTIATE_TEST_SUITE_P(AreaSizes, ExportAreaSizeTest,
                         ::testing::Values(AreaSizeCase{"Same", kWidth, kHeight}, AreaSizeCase{"Smaller", 400, 300},
                                           AreaSizeCase{"Larger", 1000, 700}, AreaSizeCase{"Empty", 0, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ExportTest, BufferTakesTheNewPictureEachTime)
{
    // The buffer starts smaller than the picture and with text in it, so leftovers of an earlier
    // export would show in the comparison, be it the old 20 x 10 size or the old pixels.
    Paint(buffer, 20, 10);
    buffer.Canvas().TextOut(app::QtTextPainter(), 0, 0, u"earlier");
    ExportPictureTo(buffer, image, QString(), QString(), Path(QStringLiteral("a.bmp")));
    EXPECT_EQ(PixelsOf(buffer), before);
}

TEST_F(ExportTest, ExistingFileIsReplaced)
{
    const QString path = Path(QStringLiteral("old.bmp"));
    QFile old(path);
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write(QByteArray(5000, 'x'));
    // Closing flushes the 5000 bytes to disk, so that the export really meets an existing file.
    old.close();

    ExportPictureTo(buffer, image, QString(), QString(), path);
    EXPECT_EQ(Load(path), before);
    // The folder listing proves that replacing the file left no second file behind, hidden ones
    // included.
    EXPECT_EQ(Files(), QStringList{QStringLiteral("old.bmp")});
}

TEST_F(ExportTest, SavedFileOpensAsA24BitBitmap)
{
    const QString path = Path(QStringLiteral("open.bmp"));
    ExportPictureTo(buffer, image, QStringLiteral("400 : 300"), QString(), path);

    // Loaded without Rgb32, because the depth that Qt itself chooses is checked below.
    const QImage loaded(path);
    ASSERT_FALSE(loaded.isNull());
    EXPECT_EQ(loaded.size(), QSize(kWidth, kHeight));
    EXPECT_EQ(loaded.depth(), 32) << "Qt loads 24-bit files as 32-bit images";
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    // A bitmap begins with a file header of 14 bytes and an info header of 40, 54 together. The
    // check also guards the access to byte 28.
    ASSERT_GE(bytes.size(), 54);
    EXPECT_EQ(bytes.left(2), QByteArray("BM"));
    // The bit count lies 14 bytes into the info header, which starts at 14, hence byte 28. It is a
    // little-endian number of two bytes, and 24 fits in the low one.
    EXPECT_EQ(static_cast<unsigned char>(bytes[28]), 24) << "bits per pixel";

    const QString identify = QStandardPaths::findExecutable(QStringLiteral("identify"));
    // Without the tool only the rest of the test is dropped; a failure recorded above still
    // counts.
    if (identify.isEmpty())
        GTEST_SKIP() << "ImageMagick's identify is not installed";
    QProcess process;
    process.start(identify, {QStringLiteral("-format"), QStringLiteral("%w %h %z"), path});
    ASSERT_TRUE(process.waitForFinished(30000));
    EXPECT_EQ(process.exitCode(), 0) << process.readAllStandardError().toStdString();
    // The last number is the depth of one channel, so 24 bits a pixel appear here as 8.
    EXPECT_EQ(QString::fromLatin1(process.readAllStandardOutput()).trimmed(), QStringLiteral("810 570 8"));
}

// ---- the format follows the name ---------------------------------------------------

QByteArray Head(const QString& path, int bytes)
{
    // Reads at most the given number of bytes; a shorter file gives a shorter array, so callers
    // check the size before they index into it. The open is checked with EXPECT because ASSERT
    // cannot be used in a function that returns a value.
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
    return file.read(bytes);
}

// The eight bytes that begin a PNG file. The escape \x89 ends before the P, which is no
// hexadecimal digit.
const QByteArray kPngSignature("\x89PNG\r\n\x1a\n", 8);

struct FormatCase {
    // The whole file name, as the rule looks at nothing else. The names hold dots, which test
    // names may not, so these cases are numbered instead of named.
    const char* name;
    bool png;
};

void PrintTo(const FormatCase& c, std::ostream* os)
{
    *os << '"' << c.name << '"' << (c.png ? " as PNG" : " as BMP");
}

class ExportFormatTest : public ExportTest, public ::testing::WithParamInterface<FormatCase> {};

TEST_P(ExportFormatTest, NameEndingInPngMakesAPngFileAndEveryOtherABitmap)
{
    const QString path = Path(QString::fromUtf8(GetParam().name));
    // The rule is checked by itself first, then by the first bytes of the file, so that a failure
    // tells whether the choice or the writing went astray.
    EXPECT_EQ(app::IsPngPath(path), GetParam().png);
    ExportPictureTo(buffer, image, QStringLiteral("400 : 300"), QStringLiteral("Ускорение цилиндра равно: 1"), path);
    if (GetParam().png)
        EXPECT_EQ(Head(path, 8), kPngSignature);
    else
        EXPECT_EQ(Head(path, 2), QByteArray("BM"));
    // Either way the file holds the composed picture.
    EXPECT_EQ(Load(path), Rgb32(PixelsOf(buffer)));
}

// Case does not matter and only the last ending counts: a.bmp.png is a PNG and a.png.bmp a bitmap.
// The dot is part of the ending, so .png alone qualifies while png and a_png do not. An unknown
// ending such as .txt gives a bitmap.
INSTANTIATE_TEST_SUITE_P(Names, ExportFormatTest,
                         ::testing::Values(FormatCase{"a.png", true}, FormatCase{"a.PNG", true},
                                           FormatCase{"a.Png", true}, FormatCase{"a.bmp.png", true},
                                           FormatCase{".png", true}, FormatCase{"a.bmp", false},
                                           FormatCase{"a.BMP", false}, FormatCase{"a.png.bmp", false},
                                           FormatCase{"a.pngx", false}, FormatCase{"a_png", false},
                                           FormatCase{"a.txt", false}, FormatCase{"png", false}));

TEST_F(ExportTest, PngHoldsTheSamePixelsAsTheBitmapIn24Bits)
{
    const QString bmp = Path(QStringLiteral("same.bmp"));
    const QString png = Path(QStringLiteral("same.png"));
    const QString line1 = QStringLiteral("Скорость цилиндра равна:   2.5;  Vx = 2;  Vy = 1.5");
    const QString line2 = QStringLiteral("Ускорение цилиндра равно: 1");
    ExportPictureTo(buffer, image, line1, line2, bmp);
    ExportPictureTo(buffer, image, line1, line2, png);

    const QImage fromBmp = Load(bmp);
    const QImage fromPng = Load(png);
    ASSERT_EQ(fromPng.size(), QSize(kWidth, kHeight));
    EXPECT_TRUE(Differences(fromPng, fromBmp).empty()) << "the PNG differs from the bitmap";
    // Guards the comparison above: two files that both lacked the text would agree as well.
    EXPECT_FALSE(InRows(Differences(fromPng, before), 15, 45).empty()) << "the PNG carries no text";

    // The header chunk: width 810, height 570, 8 bits a channel, colour type 2
    // (red, green and blue, no alpha), no interlacing.
    const QByteArray head = Head(png, 29);
    ASSERT_EQ(head.size(), 29);
    EXPECT_EQ(head.left(8), kPngSignature);
    EXPECT_EQ(head.mid(12, 4), QByteArray("IHDR"));
    // The cast keeps a byte of 128 or more from turning negative where char is signed, which would
    // spoil the sums below.
    const auto byte = [&](int i) { return static_cast<unsigned char>(head[i]); };
    // PNG numbers have their high byte first: 810 is stored as 0, 0, 3, 42, and 3 * 256 + 42 =
    // 810.
    EXPECT_EQ((byte(16) << 24) | (byte(17) << 16) | (byte(18) << 8) | byte(19), 810);
    EXPECT_EQ((byte(20) << 24) | (byte(21) << 16) | (byte(22) << 8) | byte(23), 570);
    EXPECT_EQ(byte(24), 8) << "bit depth";
    EXPECT_EQ(byte(25), 2) << "colour type";
    EXPECT_EQ(byte(28), 0) << "interlace";
    // Far smaller than the bitmap: 54 bytes of headers and 570 rows of
    // 810 * 3 bytes, each padded to 2432.
    EXPECT_EQ(QFileInfo(bmp).size(), 1386294);
    // Rows of a single colour compress well. Pixels stored without compression would take about
    // 1.4 million bytes and break this bound.
    EXPECT_LT(QFileInfo(png).size(), 100000);

    const QString identify = QStandardPaths::findExecutable(QStringLiteral("identify"));
    if (identify.isEmpty())
        GTEST_SKIP() << "ImageMagick's identify is not installed";
    QProcess process;
    process.start(identify, {QStringLiteral("-format"), QStringLiteral("%m %w %h %z"), png});
    ASSERT_TRUE(process.waitForFinished(30000));
    EXPECT_EQ(process.exitCode(), 0) << process.readAllStandardError().toStdString();
    EXPECT_EQ(QString::fromLatin1(process.readAllStandardOutput()).trimmed(), QStringLiteral("PNG 810 570 8"));
}

TEST_F(ExportTest, PngOfABitmapWithoutPixelsIsAWriteErrorAndWritesNothing)
{
    image.SetWidth(0);
    // The picture itself loses its width, not just the control, since the export goes by the
    // picture. PNG has no form for an image of width 0.
    image.Picture().SetWidth(0);
    const QString path = Path(QStringLiteral("empty.png"));
    try {
        ExportPictureTo(buffer, image, QString(), QString(), path);
        // FAIL returns from the test and throws nothing, so the handler below does not see it. An
        // exception of an unrelated type passes the handler and GoogleTest reports it as a
        // failure.
        FAIL() << "an empty PNG was written";
    } catch (const EWriteError& e) {
        EXPECT_EQ(Q(e.Message()), QStringLiteral("Stream write error"));
    }
    EXPECT_TRUE(Files().isEmpty());
}

// ---- failures -------------------------------------------------------------------

struct RefusedCase {
    const char* name;
    // A function, not a string, because the temporary folder exists only once the test runs. It
    // may also put the obstacle in place, such as a folder or a FIFO of that name.
    std::function<QString(const QTemporaryDir&)> path;
};

void PrintTo(const RefusedCase& c, std::ostream* os)
{
    *os << c.name;
}

class ExportRefusedTest : public ExportTest, public ::testing::WithParamInterface<RefusedCase> {};

TEST_P(ExportRefusedTest, CannotCreateFileAndNothingIsLeft)
{
    const QString path = GetParam().path(dir);
    // Listed after the path function has run, so that what it created counts as present before the
    // export.
    const QStringList filesBefore = Files();
    try {
        ExportPictureTo(buffer, image, QStringLiteral("400 : 300"), QString(), path);
        FAIL() << "no error for " << path.toStdString();
    } catch (const platform::EFCreateError& e) {
        // The message ends with the bare path. The full stop that the user sees is not part of the
        // exception's text.
        EXPECT_EQ(Q(e.Message()), QStringLiteral("Cannot create file ") + path);
    }
    EXPECT_EQ(Files(), filesBefore);
    // This holds for a missing file, a folder, a FIFO and a link to a FIFO alike. It would fail if
    // the export had put an ordinary file in place of any of them.
    EXPECT_FALSE(QFileInfo(path).isFile());
    // The buffer keeps the composed picture.
    EXPECT_EQ(buffer.Width(), kWidth);
    // Text in the first band shows that the picture was composed before the file was tried, and
    // that the failure did not undo it.
    EXPECT_FALSE(InRows(Differences(Rgb32(PixelsOf(buffer)), before), 15, 30).empty());
}

INSTANTIATE_TEST_SUITE_P(
    Paths, ExportRefusedTest,
    ::testing::Values(
        RefusedCase{"MissingFolder", [](const QTemporaryDir& d) { return d.filePath(QStringLiteral("none/a.bmp")); }},
        RefusedCase{"NameIsAFolder",
                    [](const QTemporaryDir& d) {
                        // The name is taken by a folder, so no file can be created under it
                        // although the temporary folder itself is writable.
                        QDir(d.path()).mkdir(QStringLiteral("folder.bmp"));
                        return d.filePath(QStringLiteral("folder.bmp"));
                    }},
        RefusedCase{"NameTooLong",
                    [](const QTemporaryDir& d) { return d.filePath(QString(300, u'n') + QStringLiteral(".bmp")); }},
        // Even the superuser cannot make files there.
        RefusedCase{"FolderTakesNoFiles", [](const QTemporaryDir&) { return QStringLiteral("/proc/cylflow.bmp"); }},
        RefusedCase{"PngMissingFolder", [](const QTemporaryDir& d) { return d.filePath(QStringLiteral("none/a.png")); }},
        RefusedCase{"PngNameTooLong",
                    [](const QTemporaryDir& d) { return d.filePath(QString(300, u'n') + QStringLiteral(".png")); }},
        RefusedCase{"PngFolderTakesNoFiles", [](const QTemporaryDir&) { return QStringLiteral("/proc/cylflow.PNG"); }},
        // Put in place of the file, the picture would replace a FIFO that
        // another program reads; written into it, it would wait for a reader.
        RefusedCase{"NameIsAFifo",
                    [](const QTemporaryDir& d) {
                        const QString fifo = d.filePath(QStringLiteral("pipe.bmp"));
                        // Checked with EXPECT since the function has to return a path. Mode 0600
                        // lets the owner read and write, so permissions are not what stops the
                        // export.
                        EXPECT_EQ(mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
                        return fifo;
                    }},
        RefusedCase{"LinkToAFifo",
                    [](const QTemporaryDir& d) {
                        const QString fifo = d.filePath(QStringLiteral("pipe"));
                        EXPECT_EQ(mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
                        // On Unix this makes a symbolic link, link.png leading to pipe. The path
                        // itself is then no FIFO, and only following the link reveals one.
                        EXPECT_TRUE(QFile::link(fifo, d.filePath(QStringLiteral("link.png"))));
                        return d.filePath(QStringLiteral("link.png"));
                    }}),
    [](const auto& info) { return std::string(info.param.name); });


struct PartWayCase {
    // Serves as the file name. It holds a dot, so the tests are named by index instead: 0 is Bmp
    // and any other Png, which means a third case needs a name of its own there.
    const char* name;
    rlim_t limit;  // bytes a file may grow to: less than the new file needs
};

void PrintTo(const PartWayCase& c, std::ostream* os)
{
    *os << c.name << " within " << c.limit << " bytes";
}

class ExportPartWayTest : public ExportTest, public ::testing::WithParamInterface<PartWayCase> {};

TEST_P(ExportPartWayTest, WriteFailingPartWayKeepsTheOldFile)
{
    const QString path = Path(QString::fromUtf8(GetParam().name));
    // The 500 bytes stay below the smaller of the two limits, 1024, and are written before any
    // limit is in force.
    const QByteArray old(500, 'o');
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        // The block closes the file at its end, so the old content is on disk before the export
        // starts.
        ASSERT_EQ(file.write(old), old.size());
    }

    {
        // The limit object lives in a block of its own and is gone before the file is read back
        // and the results are checked.
        const FileSizeLimit limit(GetParam().limit);
        ASSERT_TRUE(limit.Ok());
        try {
            ExportPictureTo(buffer, image, QStringLiteral("400 : 300"), QString(), path);
            FAIL() << "a write beyond the limit went through";
        } catch (const EWriteError& e) {
            EXPECT_EQ(Q(e.Message()), QStringLiteral("Stream write error"));
        }
    }

    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), old);
    // The old file must be the only one left: a new version begun under another name has to be
    // removed when its writing fails.
    EXPECT_EQ(Files(), QStringList{QString::fromUtf8(GetParam().name)}) << "a partial file stayed behind";
    EXPECT_FALSE(InRows(Differences(Rgb32(PixelsOf(buffer)), before), 15, 30).empty());
}

// The PNG of the test picture takes 3 kilobytes, the bitmap 1.4 megabytes: the
// PNG is written whole or not at all though it fits Qt's write buffer.
INSTANTIATE_TEST_SUITE_P(Formats, ExportPartWayTest,
                         ::testing::Values(PartWayCase{"kept.bmp", 64 * 1024}, PartWayCase{"kept.png", 1024}),
                         [](const auto& info) { return std::string(info.index == 0 ? "Bmp" : "Png"); });

// ---- the save dialog ------------------------------------------------------------

QString NameField(QFileDialog& dialog)
{
    // The name under which Qt's own dialog keeps its line edit. A native dialog has no such child,
    // which is why the dialogs here must be widget dialogs. If the field is missing, the marker
    // text makes the comparison fail with a readable message.
    auto* edit = dialog.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
    return edit ? edit->text() : QStringLiteral("<no name field>");
}

void TypeName(QFileDialog& dialog, const QString& name)
{
    // The text is set directly, without key presses. A missing field ends only this helper, and
    // the test goes on to fail in its own checks.
    auto* edit = dialog.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
    ASSERT_NE(edit, nullptr);
    edit->setText(name);
}

TEST(SaveDialog, IsSetUpForBitmapFilesFirstAndPngFiles)
{
    // The path splits into the folder / and the name Noname, which the last two checks below look
    // for separately.
    const std::unique_ptr<QFileDialog> dialog = MakeSaveDialog(nullptr, QStringLiteral("/Noname"));
    EXPECT_TRUE(dialog->testOption(QFileDialog::DontUseNativeDialog));
    EXPECT_TRUE(dialog->testOption(QFileDialog::DontConfirmOverwrite));
    EXPECT_EQ(dialog->acceptMode(), QFileDialog::AcceptSave);
    EXPECT_EQ(dialog->fileMode(), QFileDialog::AnyFile);
    EXPECT_EQ(dialog->nameFilters(), (QStringList{QStringLiteral("Bitmap (*.bmp)"), QStringLiteral("PNG (*.png)")}));
    EXPECT_EQ(dialog->selectedNameFilter(), QStringLiteral("Bitmap (*.bmp)"));
    EXPECT_EQ(dialog->defaultSuffix(), QStringLiteral("bmp"));
    EXPECT_EQ(dialog->directory().absolutePath(), QStringLiteral("/"));
    EXPECT_EQ(NameField(*dialog), QStringLiteral("Noname"));
}

TEST(SaveDialog, OpensInTheFolderOfTheProposedPath)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const std::unique_ptr<QFileDialog> dialog = MakeSaveDialog(nullptr, dir.filePath(QStringLiteral("earlier.bmp")));
    EXPECT_EQ(dialog->directory().absolutePath(), QDir(dir.path()).absolutePath());
    EXPECT_EQ(NameField(*dialog), QStringLiteral("earlier.bmp"));
}

// The filter list as the user works it: moving down or up by the keyboard.
void ChooseFilter(QFileDialog& dialog, int steps)
{
    // Key presses make the combo box emit activated, which it does for the user's actions but not
    // for setCurrentIndex. At the last entry further presses change nothing, so 2 or 3 steps down
    // end at PNG as 1 does.
    auto* types = dialog.findChild<QComboBox*>(QStringLiteral("fileTypeCombo"));
    ASSERT_NE(types, nullptr);
    for (int i = 0; i < std::abs(steps); ++i)
        QTest::keyClick(types, steps > 0 ? Qt::Key_Down : Qt::Key_Up);
}

struct SuffixCase {
    // What is put in the name field, with or without an extension.
    const char* typed;
    int filterSteps;  // then the filter list moved by as many entries: 1 is PNG
    // The file name expected in the result, without its folder.
    const char* chosen;
};

void PrintTo(const SuffixCase& c, std::ostream* os)
{
    *os << '"' << c.typed << "\", filter moved " << c.filterSteps << " -> \"" << c.chosen << '"';
}

class SaveDialogSuffix : public ::testing::TestWithParam<SuffixCase> {};

TEST_P(SaveDialogSuffix, NameWithoutExtensionGetsThatOfTheChosenFilter)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const std::unique_ptr<QFileDialog> dialog = MakeSaveDialog(nullptr, dir.filePath(QStringLiteral("Noname")));
    TypeName(*dialog, QString::fromUtf8(GetParam().typed));
    // The filter is moved after the name is typed, so a typed extension is already there when the
    // filter changes. The name picture with one step becomes picture.png; with none it becomes
    // picture.bmp.
    ChooseFilter(*dialog, GetParam().filterSteps);
    const QString chosen = QDir(dir.path()).absoluteFilePath(QString::fromUtf8(GetParam().chosen));
    EXPECT_EQ(dialog->selectedFiles(), QStringList{chosen});
}

INSTANTIATE_TEST_SUITE_P(Names, SaveDialogSuffix,
                         ::testing::Values(SuffixCase{"picture", 0, "picture.bmp"},
                                           SuffixCase{"picture.bmp", 0, "picture.bmp"},
                                           SuffixCase{"picture.txt", 0, "picture.txt"},
                                           SuffixCase{"две картинки", 0, "две картинки.bmp"},
                                           SuffixCase{"picture.png", 0, "picture.png"},
                                           SuffixCase{"picture.PNG", 0, "picture.PNG"},
                                           SuffixCase{"picture", 1, "picture.png"},
                                           SuffixCase{"picture.png", 1, "picture.png"},
                                           // Qt's dialog gives a typed extension that of the filter chosen.
                                           SuffixCase{"picture.bmp", 1, "picture.png"},
                                           SuffixCase{"picture", 2, "picture.png"},
                                           SuffixCase{"picture", 3, "picture.png"}));

// The suffix has to follow the filter in both directions: one step down makes it png, and one step
// up restores bmp for a name that never had an extension.
TEST(SaveDialog, BackToBitmapAddsBmpAgain)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const std::unique_ptr<QFileDialog> dialog = MakeSaveDialog(nullptr, dir.filePath(QStringLiteral("Noname")));
    TypeName(*dialog, QStringLiteral("picture"));
    ChooseFilter(*dialog, 1);
    EXPECT_EQ(dialog->defaultSuffix(), QStringLiteral("png"));
    ChooseFilter(*dialog, -1);
    EXPECT_EQ(dialog->selectedNameFilter(), QStringLiteral("Bitmap (*.bmp)"));
    EXPECT_EQ(dialog->defaultSuffix(), QStringLiteral("bmp"));
    EXPECT_EQ(dialog->selectedFiles(), QStringList{QDir(dir.path()).absoluteFilePath(QStringLiteral("picture.bmp"))});
}

// Acts on the save dialog once it is shown modally; gives up after ten
// seconds by closing whatever modal window is open, so a test cannot hang.
void WhenDialogShown(std::function<void(QFileDialog&)> act)
{
    // Call this before the dialog is opened: the modal call blocks, and the timer fires from
    // inside its event loop. What act refers to must live until then. Timer and clock are on the
    // heap because this function returns first; the handler frees them when it is done.
    auto* poll = new QTimer;
    auto* clock = new QElapsedTimer;
    clock->start();
    // Each tick has one of four outcomes: the dialog is visible and act runs, time remains and the
    // timer keeps polling, time is up and a modal window is closed, or time is up and none is
    // open. All but the second fall through to the cleanup.
    QObject::connect(poll, &QTimer::timeout, [poll, clock, act] {
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        if (dialog && dialog->isVisible())
            act(*dialog);
        else if (clock->elapsed() < 10000)
            return;
        else if (QWidget* modal = QApplication::activeModalWidget())
            modal->close();
        poll->stop();
        // The timer is still emitting its signal here, so it may not be deleted on the spot;
        // deleteLater waits until control is back in an event loop.
        poll->deleteLater();
        delete clock;
    });
    poll->start(10);
}

TEST(SaveDialog, ConfirmedPathIsProposedAgainAndCancelChangesNothing)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString chosen = QDir(dir.path()).absoluteFilePath(QStringLiteral("chosen.bmp"));
    PictureSaveDialog saving;
    // With nothing confirmed yet, the proposal is the name Noname in the first folder.
    EXPECT_EQ(saving.Proposed(), QDir(FirstSaveFolder()).filePath(QStringLiteral("Noname")));

    QString firstFolder, firstName;
    WhenDialogShown([&](QFileDialog& d) {
        firstFolder = d.directory().absolutePath();
        firstName = NameField(d);
        // The typed name is a full path into another folder and has no extension, so the result
        // must show both the change of folder and the added .bmp.
        TypeName(d, dir.filePath(QStringLiteral("chosen")));
        // accept is protected in QFileDialog but public in QDialog. The call through the base
        // class is virtual, so the override of the file dialog still runs.
        static_cast<QDialog&>(d).accept();  // the file dialog's own accept, as its Save button runs it
    });
    // Blocks until the handler prepared above has accepted the dialog.
    EXPECT_EQ(saving.Choose(nullptr), std::optional<QString>(chosen));
    EXPECT_EQ(firstFolder, FirstSaveFolder());
    EXPECT_EQ(firstName, QStringLiteral("Noname"));
    EXPECT_EQ(saving.Proposed(), chosen);

    QString secondFolder, secondName;
    WhenDialogShown([&](QFileDialog& d) {
        secondFolder = d.directory().absolutePath();
        secondName = NameField(d);
        // A name is typed before the cancel, so that a dialog which remembered typed text instead
        // of confirmed paths would be found out below.
        TypeName(d, QStringLiteral("other"));
        d.reject();
    });
    EXPECT_EQ(saving.Choose(nullptr), std::nullopt);
    EXPECT_EQ(secondFolder, QDir(dir.path()).absolutePath());
    EXPECT_EQ(secondName, QStringLiteral("chosen.bmp"));
    // The earlier confirmed path survives the cancel and would be proposed a third time.
    EXPECT_EQ(saving.Proposed(), chosen);
    EXPECT_TRUE(QDir(dir.path()).entryList(QDir::Files).isEmpty()) << "choosing a path wrote a file";
}

// ---- the menu command -------------------------------------------------------------

class SaveCommand : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        Form1->FormActivate();
        // Painted after the activation, so the known row pattern replaces whatever the window has
        // drawn by then.
        Paint(Form1->Area().Picture());
        Form1->SetInfoLine1(u"400 : 300");
        Form1->SetInfoLine2({});
        // Messages for the user are collected as text. The sink refers to this fixture, so
        // TearDown takes it away before the fixture is destroyed.
        SetErrorSink([this](const std::u16string& text) { reports.push_back(Q(text)); });
    }
    void TearDown() override { SetErrorSink(nullptr); }

    TBitmap& Buffer() { return program.Scene().ExportBuffer; }

    // The windows of this test, as the program makes them.
    ProgramUnderTest program;
    // Declared after program because members are initialised in the order of their declaration and
    // this one is read from it.
    app::TForm1* const Form1 = program.Form1;

    QTemporaryDir dir;
    std::vector<QString> reports;
};

TEST_F(SaveCommand, CancelKeepsTheExportBufferAndWritesNothing)
{
    // A buffer of 7 x 5 resembles no picture of the window, so any composing at all would change
    // its size.
    Paint(Buffer(), 7, 5);
    const QImage earlier = PixelsOf(Buffer()).copy();
    int asked = 0;
    Form1->SavePicture = [&] {
        ++asked;
        // An empty optional is the answer of a cancelled dialog.
        return std::optional<QString>();
    };
    Form1->MSave->trigger();
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(PixelsOf(Buffer()), earlier);
    EXPECT_TRUE(reports.empty());
    EXPECT_TRUE(QDir(dir.path()).entryList(QDir::Files).isEmpty());
}

TEST_F(SaveCommand, SavesThePictureAsItIsWhenTheDialogCloses)
{
    const QString path = dir.filePath(QStringLiteral("menu.bmp"));
    // The animation runs on behind the dialog: the picture may change before it closes.
    Form1->SavePicture = [&] {
        // The new size of 500 x 400 tells the two moments apart: a picture taken before the
        // callback returned would be saved as 810 x 570.
        Paint(Form1->Area().Picture(), 500, 400);
        return std::optional<QString>(path);
    };
    Form1->MSave->trigger();
    ASSERT_TRUE(reports.empty()) << reports.front().toStdString();

    // Copied after the command, when the picture already has its new size, so the comparison below
    // yields the text alone.
    const QImage shown = PixelsOf(Form1->Area().Picture()).copy();
    const QImage saved = Load(path);
    ASSERT_EQ(saved.size(), QSize(500, 400));
    const std::vector<QPoint> changed = Differences(saved, shown);
    // The second information line is empty, so all the changes have to lie in the first band.
    EXPECT_EQ(InRows(changed, 15, 30).size(), changed.size());
    ExpectTextBox(saved, changed, QPoint(15, 15));
    EXPECT_EQ(PixelsOf(Form1->Area().Picture()), shown) << "the drawing area shows the text";
}

TEST_F(SaveCommand, PngAndBitmapOfTheSameSceneAreTheSamePicture)
{
    const QString bmp = dir.filePath(QStringLiteral("scene.bmp"));
    const QString png = dir.filePath(QStringLiteral("scene.png"));
    Form1->SetInfoLine2(u"Ускорение цилиндра равно: 1");
    for (const QString& path : {bmp, png}) {
        // The callback holds a reference to this round's path, so the command is triggered before
        // the loop moves on.
        Form1->SavePicture = [&] { return std::optional<QString>(path); };
        Form1->MSave->trigger();
    }
    ASSERT_TRUE(reports.empty()) << reports.front().toStdString();
    EXPECT_EQ(Head(bmp, 2), QByteArray("BM"));
    EXPECT_EQ(Head(png, 8), kPngSignature);
    const QImage fromBmp = Load(bmp);
    ASSERT_EQ(fromBmp.size(), QSize(kWidth, kHeight));
    EXPECT_EQ(Load(png), fromBmp);
    const std::vector<QPoint> changed = Differences(fromBmp, PixelsOf(Form1->Area().Picture()));
    ExpectTextBox(fromBmp, InRows(changed, 15, 30), QPoint(15, 15));
    ExpectTextBox(fromBmp, InRows(changed, 30, 45), QPoint(15, 30));
}

TEST_F(SaveCommand, FailureIsShownAndTheBufferKeepsTheComposedPicture)
{
    const QString path = dir.filePath(QStringLiteral("missing/menu.bmp"));
    Form1->SavePicture = [&] { return std::optional<QString>(path); };
    // Taken before the command, so the last check can tell whether the failed save touched the
    // drawing area.
    const QImage shown = PixelsOf(Form1->Area().Picture()).copy();
    Form1->MSave->trigger();

    ASSERT_EQ(reports.size(), 1u);
    // The message shown is the exception's text with a full stop added.
    EXPECT_EQ(reports.front(), QStringLiteral("Cannot create file ") + path + u'.');
    ASSERT_EQ(PixelsOf(Buffer()).size(), shown.size());
    const std::vector<QPoint> changed = Differences(Rgb32(PixelsOf(Buffer())), shown);
    // Only the first line has text, so all the differences together must form its single box.
    ExpectTextBox(Rgb32(PixelsOf(Buffer())), changed, QPoint(15, 15));
    EXPECT_EQ(PixelsOf(Form1->Area().Picture()), shown);
}

// "Копировать рисунок" puts on the clipboard what "Сохранить" writes, and
// writes no file.
TEST_F(SaveCommand, CopyPutsTheSavedPictureOnTheClipboard)
{
    Form1->SetInfoLine2(u"Ускорение цилиндра равно: 1");
    const QString bmp = dir.filePath(QStringLiteral("scene.bmp"));
    Form1->SavePicture = [&] { return std::optional<QString>(bmp); };
    Form1->MSave->trigger();
    const QImage shown = PixelsOf(Form1->Area().Picture()).copy();
    // Emptied first, so that an image left from before cannot pass for the copied one.
    QGuiApplication::clipboard()->clear();
    Form1->MCopy->trigger();
    ASSERT_TRUE(reports.empty()) << reports.front().toStdString();

    // An empty clipboard gives a null image, which the size check below catches before any pixels
    // are compared.
    const QImage copied = QGuiApplication::clipboard()->image().convertToFormat(QImage::Format_RGB32);
    ASSERT_EQ(copied.size(), QSize(kWidth, kHeight));
    EXPECT_EQ(copied, Load(bmp));
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("scene.bmp")});
    const std::vector<QPoint> changed = Differences(copied, shown);
    ExpectTextBox(copied, InRows(changed, 15, 30), QPoint(15, 15));
    ExpectTextBox(copied, InRows(changed, 30, 45), QPoint(15, 30));
    EXPECT_EQ(PixelsOf(Form1->Area().Picture()), shown) << "the drawing area shows the text";
}

// The first folder under the user's own folders: HOME and the desktop's
// folder names are those of a fresh temporary home for each row.
TEST(SaveDialog, FirstFolderIsThePicturesFolderOrElseHome)
{
    struct Row {
        const char* name;
        QStringList folders;   // made in the home folder
        QByteArray userDirs;   // the desktop's folder names, none when empty
        QString expected;      // under the home folder
        // Puts an ordinary file named Pictures in the home folder, to show that the name alone
        // does not make it the pictures folder.
        bool picturesIsAFile = false;
    };
    // A name set by the desktop wins over Pictures even when both folders exist. If the folder it
    // names is missing, the answer is the home folder and not Pictures, as the fourth row shows.
    const std::vector<Row> table{
        {"empty home", {}, {}, QString()},
        {"Pictures", {"Pictures"}, {}, "Pictures"},
        {"Pictures named by the desktop", {"Картинки", "Pictures"},
         "XDG_PICTURES_DIR=\"$HOME/Картинки\"\n", "Картинки"},
        {"the desktop's Pictures missing", {"Pictures"}, "XDG_PICTURES_DIR=\"$HOME/Картинки\"\n", QString()},
        {"Pictures is a file", {}, {}, QString(), true},
    };
    // Kept to be put back at the end, as the environment belongs to the whole process and later
    // tests read it too.
    const QByteArray home = qgetenv("HOME");
    const QByteArray config = qgetenv("XDG_CONFIG_HOME");
    for (const Row& row : table) {
        // Adds the row's name to each failure message, since all the rows run within one test.
        SCOPED_TRACE(row.name);
        QTemporaryDir dir;
        ASSERT_TRUE(dir.isValid());
        const QString root = QDir(dir.path()).absolutePath();
        for (const QString& folder : row.folders)
            ASSERT_TRUE(QDir(root).mkpath(folder));
        if (row.picturesIsAFile) {
            QFile file(QDir(root).filePath(QStringLiteral("Pictures")));
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        }
        ASSERT_TRUE(QDir(root).mkpath(QStringLiteral(".config")));
        if (!row.userDirs.isEmpty()) {
            QFile dirs(QDir(root).filePath(QStringLiteral(".config/user-dirs.dirs")));
            ASSERT_TRUE(dirs.open(QIODevice::WriteOnly));
            dirs.write(row.userDirs);
        }
        // Both variables point into the temporary home before any folder is asked for, so the real
        // user's folder names play no part.
        qputenv("HOME", QFile::encodeName(root));
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(QDir(root).filePath(QStringLiteral(".config"))));
        const QString expected = row.expected.isEmpty() ? root : QDir(root).filePath(row.expected);
        EXPECT_EQ(FirstSaveFolder(), expected);
        // A new object for each row has no confirmed path yet, so it must propose the first folder
        // of the current home.
        EXPECT_EQ(PictureSaveDialog().Proposed(), QDir(expected).filePath(QStringLiteral("Noname")));
        const std::unique_ptr<QFileDialog> dialog = MakeSaveDialog(nullptr, PictureSaveDialog().Proposed());
        EXPECT_EQ(dialog->directory().absolutePath(), expected);
        EXPECT_EQ(NameField(*dialog), QStringLiteral("Noname"));
    }
    qputenv("HOME", home);
    // qgetenv gives a null array for a variable that was not set, as opposed to an empty one. Such
    // a variable is removed again, because setting it to an empty text would not restore the
    // earlier state.
    if (config.isNull())
        qunsetenv("XDG_CONFIG_HOME");
    else
        qputenv("XDG_CONFIG_HOME", config);
}

}  // namespace
