#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QRegion>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#if defined(Q_OS_UNIX)
#include <sys/resource.h>

#include <csignal>
#endif

#include "platform/Exceptions.h"
#include "platform/TBitmap.h"
#include "tests/support/Strings.h"

using platform::BlueOf;
using platform::clBlack;
using platform::clBlue;
using platform::clRed;
using platform::clWhite;
using platform::EWriteError;
using platform::FillStyle;
using platform::FromPixel;
using platform::GreenOf;
using platform::PenStyle;
using platform::RedOf;
using platform::RGBColor;
using platform::TBitmap;
using platform::TCanvas;
using platform::TColor;
using platform::TFont;
using platform::TPen;

namespace {

// A colour of its own for every pixel of a small picture.
TColor Distinct(int x, int y)
{
    return RGBColor(x * 5 + 3, y * 7 + 1, (x * 13 + y * 29) & 0xFF);
}

std::unique_ptr<TBitmap> Sized(int width, int height)
{
    auto bitmap = std::make_unique<TBitmap>();
    bitmap->SetWidth(width);
    bitmap->SetHeight(height);
    return bitmap;
}

void Plot(TCanvas& canvas, int x, int y, TColor colour)
{
    canvas.Pen.Color = colour;
    canvas.MoveTo(x, y);
    canvas.LineTo(x + 1, y);
}

std::unique_ptr<TBitmap> Painted(int width, int height)
{
    auto bitmap = Sized(width, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            Plot(bitmap->Canvas(), x, y, Distinct(x, y));
    return bitmap;
}

TColor At(const TBitmap& bitmap, int x, int y)
{
    return FromPixel(bitmap.Image().pixel(x, y));
}

std::vector<TColor> Pixels(const QImage& image)
{
    std::vector<TColor> pixels;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            pixels.push_back(FromPixel(image.pixel(x, y)));
    return pixels;
}

// ---- Size -----------------------------------------------------------------

TEST(Bitmap, NewBitmapHasNoPixels)
{
    TBitmap bitmap;
    EXPECT_EQ(bitmap.Width(), 0);
    EXPECT_EQ(bitmap.Height(), 0);
    EXPECT_TRUE(bitmap.Image().isNull());
}

TEST(Bitmap, WidthSetWhileEmptyIsKept)
{
    TBitmap bitmap;
    bitmap.SetWidth(5);
    EXPECT_EQ(bitmap.Width(), 5);
    EXPECT_TRUE(bitmap.Image().isNull());
    bitmap.SetHeight(4);
    ASSERT_EQ(bitmap.Image().size(), QSize(5, 4));
    EXPECT_EQ(bitmap.Image().format(), QImage::Format_RGB32);
    EXPECT_EQ(Pixels(bitmap.Image()), std::vector<TColor>(20, clWhite));
}

struct Resize {
    int width, height;
};

class BitmapResize : public ::testing::TestWithParam<Resize> {};

TEST_P(BitmapResize, KeepsTheOverlapAndWhitensTheRest)
{
    const Resize r = GetParam();
    auto bitmap = Painted(6, 5);
    bitmap->SetWidth(r.width);
    bitmap->SetHeight(r.height);
    const int width = std::max(r.width, 0), height = std::max(r.height, 0);
    ASSERT_EQ(bitmap->Width(), width);
    ASSERT_EQ(bitmap->Height(), height);
    ASSERT_EQ(bitmap->Image().isNull(), width == 0 || height == 0);
    for (int y = 0; y < bitmap->Image().height(); ++y)
        for (int x = 0; x < bitmap->Image().width(); ++x)
            ASSERT_EQ(At(*bitmap, x, y), x < 6 && y < 5 ? Distinct(x, y) : clWhite) << x << ',' << y;
}

INSTANTIATE_TEST_SUITE_P(Bitmap, BitmapResize,
                         ::testing::Values(Resize{6, 5}, Resize{9, 8}, Resize{3, 2}, Resize{9, 2}, Resize{2, 9},
                                           Resize{1, 1}, Resize{0, 5}, Resize{6, 0}, Resize{-4, 5},
                                           Resize{6, -1}));

TEST(Bitmap, CanvasFollowsAResizeAndKeepsItsPen)
{
    TBitmap bitmap;
    TCanvas& canvas = bitmap.Canvas();
    canvas.Pen = TPen{clRed, 2, PenStyle::Dot};
    canvas.Brush.Color = clBlue;
    bitmap.SetWidth(10);
    bitmap.SetHeight(6);
    EXPECT_EQ(&bitmap.Canvas(), &canvas);
    EXPECT_EQ(canvas.Pen.Color, clRed);
    EXPECT_EQ(canvas.Pen.Width, 2);
    EXPECT_EQ(canvas.Brush.Color, clBlue);
    canvas.MoveTo(0, 2);
    canvas.LineTo(10, 2);
    EXPECT_EQ(At(bitmap, 0, 3), clRed);
    EXPECT_EQ(At(bitmap, 4, 3), clBlue);
}

// ---- Assign ---------------------------------------------------------------

struct Drawing {
    const char* name;
    std::function<void(TCanvas&)> draw;
};

void PrintTo(const Drawing& drawing, std::ostream* out)
{
    *out << drawing.name;
}

const Drawing kDrawings[] = {
    {"line", [](TCanvas& c) { c.MoveTo(-3, 1); c.LineTo(40, 20); }},
    {"ellipse", [](TCanvas& c) { c.Ellipse(2, 2, 15, 12); }},
    {"flood fill", [](TCanvas& c) { c.Brush.Color = clRed; c.FloodFill(5, 5, clBlack, FillStyle::Border); }},
    {"text", [](TCanvas& c) { c.TextOut(1, 1, QStringLiteral("Wx")); }},
    {"wide line", [](TCanvas& c) { c.Pen.Width = 3; c.MoveTo(0, 0); c.LineTo(0, 30); }},
};

class BitmapAssign : public ::testing::TestWithParam<Drawing> {};

// The receiver empty, with pixels of its own of another size, or with pixels
// of its own of the same size that its canvas drew on before (which the
// source's are copied into).
const struct Receiver {
    const char* name;
    std::unique_ptr<TBitmap> (*make)();
} kReceivers[] = {
    {"empty", [] { return std::make_unique<TBitmap>(); }},
    {"another size", [] { return Sized(7, 9); }},
    {"same size, drawn on", [] {
         auto bitmap = Sized(30, 20);
         bitmap->Canvas().Brush.Color = clBlue;
         bitmap->Canvas().Ellipse(0, 0, 30, 20);
         return bitmap;
     }},
};

TEST_P(BitmapAssign, DrawingOnEitherSideLeavesTheOtherAlone)
{
    for (const Receiver& receiver : kReceivers) {
        SCOPED_TRACE(receiver.name);
        auto source = Painted(30, 20);
        const std::vector<TColor> original = Pixels(source->Image());

        auto copy = receiver.make();
        copy->Assign(*source);
        EXPECT_EQ(copy->Width(), 30);
        EXPECT_EQ(copy->Height(), 20);
        EXPECT_EQ(Pixels(copy->Image()), original);
        EXPECT_EQ(copy->ChangedSince(0), std::vector<QRect>{QRect(0, 0, 30, 20)}) << "all of it is new";
        GetParam().draw(copy->Canvas());
        EXPECT_NE(Pixels(copy->Image()), original) << "the drawing must show";
        EXPECT_EQ(Pixels(source->Image()), original);

        auto second = receiver.make();
        second->Assign(*source);
        GetParam().draw(source->Canvas());
        EXPECT_EQ(Pixels(second->Image()), original);
    }
}

// Pixels made the bitmap's own stay apart from the bitmap that shared them,
// even where its canvas found them before they were shared.
TEST(BitmapOwnPixels, CopiesSharedPixelsAndDrawsOnlyOnItsOwn)
{
    auto bitmap = Painted(30, 20);
    const std::vector<TColor> original = Pixels(bitmap->Image());
    TBitmap other;
    other.Assign(*bitmap);
    const std::uint64_t mark = bitmap->MarkShown();
    bitmap->OwnPixels();
    EXPECT_TRUE(bitmap->Image().isDetached());
    EXPECT_NE(bitmap->Image().constBits(), other.Image().constBits());
    EXPECT_EQ(Pixels(bitmap->Image()), original);
    EXPECT_TRUE(bitmap->ChangedSince(mark).empty()) << "no pixel changed";

    bitmap->Canvas().Pen.Color = clRed;
    bitmap->Canvas().MoveTo(0, 0);
    bitmap->Canvas().LineTo(30, 20);
    EXPECT_EQ(At(*bitmap, 5, 3), clRed);
    EXPECT_EQ(Pixels(other.Image()), original);
    EXPECT_FALSE(bitmap->ChangedSince(mark).empty());

    const uchar* own = bitmap->Image().constBits();
    bitmap->OwnPixels();  // its own already: nothing to do
    EXPECT_EQ(bitmap->Image().constBits(), own);
}

INSTANTIATE_TEST_SUITE_P(Bitmap, BitmapAssign, ::testing::ValuesIn(kDrawings), [](const auto& info) {
    std::string name = info.param.name;
    std::replace(name.begin(), name.end(), ' ', '_');
    return name;
});

void ExpectFresh(TCanvas& canvas)
{
    EXPECT_EQ(canvas.Pen.Color, clBlack);
    EXPECT_EQ(canvas.Pen.Width, 1);
    EXPECT_EQ(canvas.Pen.Style, PenStyle::Solid);
    EXPECT_EQ(canvas.Brush.Color, clWhite);
    EXPECT_EQ(canvas.Font.Size, TFont{}.Size);
    EXPECT_EQ(canvas.Font.Color, TFont{}.Color);
    EXPECT_EQ(canvas.PenPos(), QPoint(0, 0));
}

TEST(BitmapAssignCanvas, CopyStartsWithAFreshCanvas)
{
    auto source = Painted(8, 8);
    TCanvas& sourceCanvas = source->Canvas();
    sourceCanvas.Pen = TPen{clRed, 3, PenStyle::Dot};
    sourceCanvas.Brush.Color = clBlue;
    sourceCanvas.MoveTo(5, 6);

    TBitmap fresh;
    fresh.Assign(*source);
    ExpectFresh(fresh.Canvas());

    // A canvas made before the assignment stays usable and starts over too.
    TBitmap used;
    TCanvas& usedCanvas = used.Canvas();
    usedCanvas.Pen = TPen{platform::clMaroon, 4, PenStyle::Dot};
    usedCanvas.Brush.Color = platform::clOlive;
    usedCanvas.Font.Size = 20;
    usedCanvas.MoveTo(3, 3);
    used.Assign(*source);
    EXPECT_EQ(&used.Canvas(), &usedCanvas);
    ExpectFresh(usedCanvas);
    usedCanvas.LineTo(4, 0);
    EXPECT_EQ(At(used, 0, 0), clBlack);
    EXPECT_EQ(At(*source, 0, 0), Distinct(0, 0));
}

TEST(BitmapAssignCanvas, AssigningAnEmptyBitmapEmpties)
{
    auto bitmap = Painted(4, 3);
    TBitmap empty;
    empty.SetWidth(7);
    bitmap->Assign(empty);
    EXPECT_EQ(bitmap->Width(), 7);
    EXPECT_EQ(bitmap->Height(), 0);
    EXPECT_TRUE(bitmap->Image().isNull());
    bitmap->Canvas().Ellipse(0, 0, 5, 5);  // nothing to draw on, and no harm
    bitmap->SetHeight(2);
    EXPECT_EQ(Pixels(bitmap->Image()), std::vector<TColor>(14, clWhite));
}

// ---- Putting back what was drawn, and the record of changes ------------------
//
// A bitmap assigned again from the bitmap it last took its pixels from puts
// back, in its own pixels, only what was drawn since. The result must be a
// fresh copy's, pixel for pixel, whatever was drawn, and the record of the
// changes must cover every pixel that changed.

// Pixels of a kind the drawings below do not paint, so a pixel left wrong shows.
std::unique_ptr<TBitmap> Source()
{
    return Painted(90, 50);
}

const Drawing kTrackedDrawings[] = {
    {"short line", [](TCanvas& c) { c.MoveTo(40, 20); c.LineTo(42, 21); }},
    {"line partly off", [](TCanvas& c) { c.MoveTo(-20, 10); c.LineTo(95, 45); }},
    {"line far beyond", [](TCanvas& c) { c.MoveTo(45, 25); c.LineTo(2000000000, 1000000000); }},
    {"vertical line on the last column", [](TCanvas& c) { c.MoveTo(89, -5); c.LineTo(89, 60); }},
    {"dotted line", [](TCanvas& c) { c.Pen.Style = PenStyle::Dot; c.Brush.Color = clBlue; c.MoveTo(3, 47); c.LineTo(80, 33); }},
    {"wide line partly off", [](TCanvas& c) { c.Pen.Width = 7; c.MoveTo(85, -3); c.LineTo(70, 30); }},
    {"wide line at a tile edge", [](TCanvas& c) { c.Pen.Width = 4; c.MoveTo(31, 0); c.LineTo(31, 16); }},
    {"ellipse partly off", [](TCanvas& c) { c.Pen.Width = 3; c.Ellipse(-10, -10, 25, 20); }},
    {"mask of lines",
     [](TCanvas& c) {
         platform::PixelMask mask;
         mask.Reset(90, 50);
         mask.Add(-5, 3, 88, 49);
         mask.Add(31, 40, 33, 40);
         mask.Add(64, 0, 63, 50);
         c.PaintMask(mask);
     }},
    {"ellipse inside", [](TCanvas& c) { c.Brush.Color = clRed; c.Ellipse(40, 10, 60, 40); }},
    {"fill inside an outline", [](TCanvas& c) {
         c.Pen.Color = clBlack;
         c.Ellipse(30, 5, 70, 45);
         c.Brush.Color = clRed;
         c.FloodFill(50, 25, clBlack, FillStyle::Border);
     }},
    {"fill of the whole picture", [](TCanvas& c) { c.Brush.Color = clRed; c.FloodFill(5, 5, clBlack, FillStyle::Border); }},
    {"text partly off", [](TCanvas& c) { c.Brush.Color = RGBColor(255, 255, 0); c.TextOut(70, 40, QStringLiteral("Wjg")); }},
    {"text above the corner", [](TCanvas& c) { c.TextOut(-4, -6, QStringLiteral("Ау")); }},
};

std::string TrackedName(const ::testing::TestParamInfo<Drawing>& info)
{
    std::string name = info.param.name;
    std::replace(name.begin(), name.end(), ' ', '_');
    return name;
}

class BitmapPutBack : public ::testing::TestWithParam<Drawing> {};

// A blank picture of one colour, which is written back rather than read; a
// colour no drawing below paints.
std::unique_ptr<TBitmap> OneColourSource()
{
    auto bitmap = Sized(90, 50);
    for (int y = 0; y < 50; ++y)
        for (int x = 0; x < 90; ++x)
            Plot(bitmap->Canvas(), x, y, RGBColor(1, 2, 3));
    return bitmap;
}

TEST_P(BitmapPutBack, GivesAFreshCopysPixels)
{
    for (const auto& make : {Source, OneColourSource}) {
        auto source = make();
        const std::vector<TColor> original = Pixels(source->Image());
        TBitmap picture;
        picture.Assign(*source);
        GetParam().draw(picture.Canvas());
        ASSERT_NE(Pixels(picture.Image()), original) << "the drawing must show";
        const uchar* own = picture.Image().constBits();
        picture.Assign(*source);
        EXPECT_EQ(Pixels(picture.Image()), original);
        EXPECT_EQ(Pixels(source->Image()), original);
        EXPECT_EQ(picture.Image().constBits(), own) << "put back in the bitmap's own pixels";
        ExpectFresh(picture.Canvas());

        // Every drawing after it gives what it gives on a fresh copy, and is put
        // back in turn.
        for (const Drawing& next : kTrackedDrawings) {
            SCOPED_TRACE(next.name);
            next.draw(picture.Canvas());
            TBitmap fresh;
            fresh.Assign(*source);
            next.draw(fresh.Canvas());
            ASSERT_EQ(Pixels(picture.Image()), Pixels(fresh.Image()));
            picture.Assign(*source);
            ASSERT_EQ(Pixels(picture.Image()), original);
        }
        EXPECT_EQ(Pixels(source->Image()), original);
    }
}

// Whatever a drawing changed lies in the tiles the record gives, both for
// the drawing and for putting it back.
TEST_P(BitmapPutBack, RecordCoversEveryChangedPixel)
{
    auto source = Source();
    TBitmap picture;
    picture.Assign(*source);
    std::uint64_t mark = picture.MarkShown();
    QImage before = picture.Image().copy();
    const auto expectCovered = [&](const char* when) {
        QRegion record;
        for (const QRect& r : picture.ChangedSince(mark))
            record += r;
        int outside = 0;
        for (int y = 0; y < before.height(); ++y)
            for (int x = 0; x < before.width(); ++x)
                if (before.pixel(x, y) != picture.Image().pixel(x, y) && !record.contains(QPoint(x, y)) &&
                    outside++ == 0)
                    ADD_FAILURE() << when << ": pixel " << x << "," << y << " changed outside the record";
        mark = picture.MarkShown();
        before = picture.Image().copy();
    };
    GetParam().draw(picture.Canvas());
    expectCovered("the drawing");
    picture.Assign(*source);
    expectCovered("putting it back");
    GetParam().draw(picture.Canvas());
    expectCovered("the drawing again");
}

// The bounds of what was drawn are those of the record's rectangles, which
// cover every changed pixel: on a fresh copy and on pixels put back.
TEST_P(BitmapPutBack, BoundsAreTheRecordsBounds)
{
    auto source = Source();
    TBitmap picture;
    for (const char* when : {"on a fresh copy", "on pixels put back"}) {
        SCOPED_TRACE(when);
        picture.Assign(*source);
        picture.Canvas().Ellipse(0, 0, 3, 3);  // before the bounds start
        const std::uint64_t mark = picture.MarkShown();
        picture.StartDrawnBounds();
        GetParam().draw(picture.Canvas());
        QRect record;
        for (const QRect& r : picture.ChangedSince(mark))
            record |= r;
        EXPECT_EQ(picture.DrawnBounds(), record);
        picture.Assign(*source);
    }
}

INSTANTIATE_TEST_SUITE_P(Bitmap, BitmapPutBack, ::testing::ValuesIn(kTrackedDrawings), TrackedName);

// The record keeps, in each tile of 32 x 16, the rectangle around what was
// drawn there: a short line is its own few pixels, a line across the
// picture one row, a line down it a column in each band. Putting back gives
// what it puts back; nothing drawn is nothing.
TEST(BitmapChanges, RecordIsWhatWasDrawnTileByTile)
{
    auto source = Source();
    TBitmap picture;
    picture.Assign(*source);
    TCanvas& canvas = picture.Canvas();
    canvas.MoveTo(0, 0);
    canvas.LineTo(1, 0);
    std::uint64_t mark = picture.MarkShown();
    picture.StartDrawnBounds();
    EXPECT_TRUE(picture.ChangedSince(mark).empty());
    EXPECT_TRUE(picture.DrawnBounds().isEmpty());
    canvas.MoveTo(40, 20);
    canvas.LineTo(42, 21);
    EXPECT_EQ(picture.ChangedSince(mark), std::vector<QRect>{QRect(40, 20, 3, 2)});

    mark = picture.MarkShown();
    canvas.MoveTo(0, 30);
    canvas.LineTo(90, 30);
    EXPECT_EQ(picture.ChangedSince(mark), std::vector<QRect>{QRect(0, 30, 90, 1)});
    mark = picture.MarkShown();
    canvas.MoveTo(45, 0);
    canvas.LineTo(45, 50);
    EXPECT_EQ(picture.ChangedSince(mark), (std::vector<QRect>{QRect(45, 0, 1, 16), QRect(45, 16, 1, 16),
                                                              QRect(45, 32, 1, 16), QRect(45, 48, 1, 2)}));

    // Where the lines meet each other and the short line, one tile holds
    // all three.
    mark = picture.MarkShown();
    picture.Assign(*source);
    EXPECT_EQ(picture.ChangedSince(mark),
              (std::vector<QRect>{QRect(0, 0, 1, 1), QRect(45, 0, 1, 16), QRect(0, 30, 32, 1), QRect(32, 16, 32, 16),
                                  QRect(64, 30, 26, 1), QRect(45, 32, 1, 16), QRect(45, 48, 1, 2)}))
        << "everything drawn since the pixels were the source's, before the mark too";
}

// Where the record cannot know what changed, it gives the whole picture.
TEST(BitmapChanges, UnknownChangesAreTheWholePicture)
{
    struct Case {
        const char* name;
        std::function<void(TBitmap& picture, TBitmap& other)> change;
        bool stale;  // asked with a mark before the last one
    };
    const Case cases[] = {
        {"a pixel written other than through the canvas",
         [](TBitmap& p, TBitmap&) { const_cast<QImage&>(p.Image()).setPixel(80, 45, 0xFF000000u); }, false},
        {"a painter on the pixels",
         [](TBitmap& p, TBitmap&) {
             QPainter painter(&const_cast<QImage&>(p.Image()));
             painter.fillRect(70, 40, 3, 3, Qt::black);
         },
         false},
        {"the pixels of another bitmap", [](TBitmap& p, TBitmap& other) { p.Assign(other); }, false},
        {"resized", [](TBitmap& p, TBitmap&) { p.SetWidth(91); }, false},
        {"a mark not the last", [](TBitmap& p, TBitmap&) { p.MarkShown(); }, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto source = Source();
        auto other = Painted(90, 50);
        other->Canvas().Ellipse(0, 0, 20, 20);
        TBitmap picture;
        picture.Assign(*source);
        picture.Canvas().MoveTo(0, 0);
        picture.Canvas().LineTo(1, 0);
        const std::uint64_t mark = picture.MarkShown();
        picture.StartDrawnBounds();
        picture.Canvas().LineTo(3, 0);  // tracked, and then the change that is not
        c.change(picture, *other);
        const QRect whole(0, 0, picture.Image().width(), picture.Image().height());
        EXPECT_EQ(picture.ChangedSince(mark), std::vector<QRect>{whole});
        if (!c.stale)
            EXPECT_EQ(picture.DrawnBounds(), whole);
        const std::uint64_t next = picture.MarkShown();
        EXPECT_TRUE(picture.ChangedSince(next).empty()) << "a new record starts known";
    }
}

// A change the canvas did not make, or a source that changed, is not put
// back from the tiles: the pixels are the source's all the same.
TEST(BitmapChanges, PutBackOnlyWhatTheRecordKnows)
{
    struct Case {
        const char* name;
        std::function<void(TBitmap& picture, TBitmap& source)> change;
    };
    const Case cases[] = {
        {"a pixel of the picture written other than through the canvas",
         [](TBitmap& p, TBitmap&) { const_cast<QImage&>(p.Image()).setPixel(80, 45, 0xFF000000u); }},
        {"the source drawn on", [](TBitmap&, TBitmap& s) { s.Canvas().Ellipse(60, 30, 85, 48); }},
        {"the source given other pixels", [](TBitmap&, TBitmap& s) {
             auto other = Painted(90, 50);
             other->Canvas().Ellipse(60, 30, 85, 48);
             s.Assign(*other);
         }},
        {"the source resized and back", [](TBitmap&, TBitmap& s) { s.SetWidth(40); s.SetWidth(90); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto source = Source();
        TBitmap picture;
        picture.Assign(*source);
        picture.Canvas().MoveTo(0, 0);
        picture.Canvas().LineTo(10, 10);
        c.change(picture, *source);
        picture.Assign(*source);
        EXPECT_EQ(Pixels(picture.Image()), Pixels(source->Image()));
    }
}

// ---- Files ----------------------------------------------------------------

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
    auto bitmap = Painted(47, 33);
    bitmap->SaveToFile(path);

    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    const int rowBytes = 144;  // 47 * 3 padded to a multiple of 4
    ASSERT_EQ(bytes.size(), 54 + rowBytes * 33);
    EXPECT_EQ(bytes.left(2), QByteArray("BM"));
    EXPECT_EQ(Le32(bytes, 2), static_cast<std::uint32_t>(bytes.size()));
    EXPECT_EQ(Le32(bytes, 10), 54u);
    EXPECT_EQ(Le32(bytes, 14), 40u);
    EXPECT_EQ(Le32(bytes, 18), 47u);
    EXPECT_EQ(Le32(bytes, 22), 33u);  // positive: bottom row first
    EXPECT_EQ(Le32(bytes, 28) & 0xFFFF, 24u);
    EXPECT_EQ(Le32(bytes, 30), 0u);
    // The first stored pixel is the bottom left one, blue first.
    const TColor bottomLeft = Distinct(0, 32);
    EXPECT_EQ(static_cast<std::uint8_t>(bytes[54]), BlueOf(bottomLeft));
    EXPECT_EQ(static_cast<std::uint8_t>(bytes[55]), GreenOf(bottomLeft));
    EXPECT_EQ(static_cast<std::uint8_t>(bytes[56]), RedOf(bottomLeft));

    const QImage read(path, "BMP");
    ASSERT_FALSE(read.isNull());
    ASSERT_EQ(read.size(), QSize(47, 33));
    EXPECT_EQ(Pixels(read), Pixels(bitmap->Image()));
}

// The BMP file as the program wrote it by hand before Qt's writer did it:
// both headers, 96 dots per inch, 24-bit BGR rows bottom first, each padded
// to a multiple of 4 bytes. Qt's writer must give the same bytes.
QByteArray ReferenceBmp(const QImage& image)
{
    const int width = image.width(), height = image.height();
    const int rowBytes = (width * 3 + 3) / 4 * 4;
    QByteArray bytes;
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
    for (int y = height - 1; y >= 0; --y) {
        for (int x = 0; x < width; ++x) {
            const TColor c = FromPixel(image.pixel(x, y));
            bytes.append(static_cast<char>(BlueOf(c)));
            bytes.append(static_cast<char>(GreenOf(c)));
            bytes.append(static_cast<char>(RedOf(c)));
        }
        bytes.append(QByteArray(rowBytes - width * 3, '\0'));
    }
    return bytes;
}

TEST(BitmapFile, QtsWriterGivesTheBytesOfTheReferenceWriter)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    for (const QSize size : {QSize(1, 1), QSize(3, 2), QSize(5, 7), QSize(47, 33), QSize(810, 570)}) {
        SCOPED_TRACE(QStringLiteral("%1 x %2").arg(size.width()).arg(size.height()).toStdString());
        auto bitmap = Painted(size.width(), size.height());
        const QString path = dir.filePath(QStringLiteral("picture.bmp"));
        bitmap->SaveToFile(path);
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        const QByteArray written = file.readAll();
        const QByteArray reference = ReferenceBmp(bitmap->Image());
        ASSERT_EQ(written.size(), reference.size());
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
        old.write(QByteArray(100000, 'x'));
    }
    auto bitmap = Painted(5, 3);
    bitmap->SaveToFile(path);
    EXPECT_EQ(QFile(path).size(), 54 + 16 * 3);
    const QImage read(path, "BMP");
    EXPECT_EQ(Pixels(read), Pixels(bitmap->Image()));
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
    const QString paths[] = {
        dir.filePath(QStringLiteral("missing/picture.bmp")),
        dir.filePath(QStringLiteral("folder")),
        dir.filePath(QStringLiteral("plain/picture.bmp")),
    };
    auto bitmap = Painted(4, 4);
    for (const QString& path : paths) {
        try {
            bitmap->SaveToFile(path);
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
    auto bitmap = Painted(100, 100);

    const auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit previous{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &previous), 0);
    rlimit small = previous;
    small.rlim_cur = 4096;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    QString error;
    try {
        bitmap->SaveToFile(path);
    } catch (const EWriteError& e) {
        error = Q(e.Message());
    }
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
        auto bitmap = Painted(row.width, row.height);
        const auto save = [&](const QString& to) { row.png ? bitmap->SaveToPngFile(to) : bitmap->SaveToFile(to); };
        // Unlimited, the file would exceed the limit.
        save(dir.filePath(QStringLiteral("whole")));
        ASSERT_GT(static_cast<rlim_t>(QFile(dir.filePath(QStringLiteral("whole"))).size()), row.limit);
        QFile::remove(dir.filePath(QStringLiteral("whole")));

        const auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);
        rlimit previous{};
        ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &previous), 0);
        rlimit small = previous;
        small.rlim_cur = row.limit;
        ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
        QString error;
        try {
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
    auto bitmap = Painted(47, 33);
    bitmap->SaveToPngFile(path);

    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    ASSERT_GE(bytes.size(), 33);
    EXPECT_EQ(bytes.left(8), QByteArray("\x89PNG\r\n\x1a\n", 8));
    EXPECT_EQ(bytes.mid(12, 4), QByteArray("IHDR"));
    EXPECT_EQ(static_cast<std::uint8_t>(bytes[19]), 47);  // width, big-endian
    EXPECT_EQ(static_cast<std::uint8_t>(bytes[23]), 33);  // height
    EXPECT_EQ(static_cast<std::uint8_t>(bytes[24]), 8);   // bits a channel
    EXPECT_EQ(static_cast<std::uint8_t>(bytes[25]), 2);   // red, green, blue; no alpha

    const QImage read(path, "PNG");
    ASSERT_FALSE(read.isNull());
    ASSERT_EQ(read.size(), QSize(47, 33));
    EXPECT_FALSE(read.hasAlphaChannel());
    EXPECT_EQ(Pixels(read), Pixels(bitmap->Image()));
}

}  // namespace
