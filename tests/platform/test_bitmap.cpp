#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <ostream>
#include <random>
#include <string>
#include <vector>

#include "platform/TBitmap.h"
#include "tests/support/CorePixels.h"
#include "tests/support/PlatformBoxText.h"

namespace platform {
void PrintTo(const Rect& r, std::ostream* out)
{
    *out << '(' << r.left << ',' << r.top << ' ' << r.width << 'x' << r.height << ')';
}
}  // namespace platform

using platform::clBlack;
using platform::clBlue;
using platform::clRed;
using platform::clWhite;
using platform::FillStyle;
using platform::FromPixel;
using platform::PenStyle;
using platform::Rect;
using platform::RGBColor;
using platform::TBitmap;
using platform::TCanvas;
using platform::TColor;
using platform::TFont;
using platform::TPen;

namespace {

const BoxTextPainter kText;

void Plot(TCanvas& canvas, int x, int y, TColor colour)
{
    canvas.Pen.Color = colour;
    canvas.MoveTo(x, y);
    canvas.LineTo(x + 1, y);
}

// The bitmap's pixel word at (x, y).
std::uint32_t WordAt(const TBitmap& bitmap, int x, int y)
{
    return bitmap.Bits()[static_cast<std::size_t>(y) * bitmap.Width() + x];
}

TColor At(const TBitmap& bitmap, int x, int y)
{
    return FromPixel(WordAt(bitmap, x, y));
}

// A write on the bitmap's own pixels other than through the canvas, as someone
// else would make it: the bitmap takes it as a raw write.
void WriteRaw(TBitmap& bitmap, int x, int y, std::uint32_t word)
{
    bitmap.WritableBits()[static_cast<std::size_t>(y) * bitmap.Width() + x] = word;
}

std::vector<TColor> Pixels(const PixelCopy& image)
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
    EXPECT_TRUE(CorePixelsOf(bitmap).isNull());
}

TEST(Bitmap, WidthSetWhileEmptyIsKept)
{
    TBitmap bitmap;
    bitmap.SetWidth(5);
    EXPECT_EQ(bitmap.Width(), 5);
    EXPECT_TRUE(CorePixelsOf(bitmap).isNull());
    bitmap.SetHeight(4);
    ASSERT_EQ(CorePixelsOf(bitmap).width(), 5);
    ASSERT_EQ(CorePixelsOf(bitmap).height(), 4);
    EXPECT_EQ(CorePixelsOf(bitmap), PixelCopy(5, 4, 0xFFFFFFFFu)) << "RGB32 words, the top byte 0xFF";
    EXPECT_EQ(Pixels(CorePixelsOf(bitmap)), std::vector<TColor>(20, clWhite));
}

struct Resize {
    int width, height;
};

class BitmapResize : public ::testing::TestWithParam<Resize> {};

TEST_P(BitmapResize, KeepsTheOverlapAndWhitensTheRest)
{
    const Resize r = GetParam();
    auto bitmap = PaintedBitmap(6, 5);
    bitmap->SetWidth(r.width);
    bitmap->SetHeight(r.height);
    const int width = std::max(r.width, 0), height = std::max(r.height, 0);
    ASSERT_EQ(bitmap->Width(), width);
    ASSERT_EQ(bitmap->Height(), height);
    ASSERT_EQ(CorePixelsOf(*bitmap).isNull(), width == 0 || height == 0);
    for (int y = 0; y < CorePixelsOf(*bitmap).height(); ++y)
        for (int x = 0; x < CorePixelsOf(*bitmap).width(); ++x)
            ASSERT_EQ(At(*bitmap, x, y), x < 6 && y < 5 ? DistinctColour(x, y) : clWhite) << x << ',' << y;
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
    {"text", [](TCanvas& c) { c.TextOut(kText, 1, 1, u"Wx"); }},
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
    {"another size", [] { return SizedBitmap(7, 9); }},
    {"same size, drawn on", [] {
         auto bitmap = SizedBitmap(30, 20);
         bitmap->Canvas().Brush.Color = clBlue;
         bitmap->Canvas().Ellipse(0, 0, 30, 20);
         return bitmap;
     }},
};

TEST_P(BitmapAssign, DrawingOnEitherSideLeavesTheOtherAlone)
{
    for (const Receiver& receiver : kReceivers) {
        SCOPED_TRACE(receiver.name);
        auto source = PaintedBitmap(30, 20);
        const std::vector<TColor> original = Pixels(CorePixelsOf(*source));

        auto copy = receiver.make();
        copy->Assign(*source);
        EXPECT_EQ(copy->Width(), 30);
        EXPECT_EQ(copy->Height(), 20);
        EXPECT_EQ(Pixels(CorePixelsOf(*copy)), original);
        EXPECT_EQ(copy->ChangedSince(0), (std::vector<Rect>{Rect{0, 0, 30, 20}})) << "all of it is new";
        GetParam().draw(copy->Canvas());
        EXPECT_NE(Pixels(CorePixelsOf(*copy)), original) << "the drawing must show";
        EXPECT_EQ(Pixels(CorePixelsOf(*source)), original);

        auto second = receiver.make();
        second->Assign(*source);
        GetParam().draw(source->Canvas());
        EXPECT_EQ(Pixels(CorePixelsOf(*second)), original);
    }
}

// The copy's pixels are its own from the start: the source is not changed by
// being copied, drawing on it leaves the copy alone, and assigning again into
// pixels of the same shape writes over them in place.
TEST(BitmapAssignPixels, CopyHasPixelsOfItsOwn)
{
    auto bitmap = PaintedBitmap(30, 20);
    const std::vector<TColor> original = Pixels(CorePixelsOf(*bitmap));
    const std::uint64_t mark = bitmap->MarkShown();
    const std::uint64_t generation = bitmap->Generation();
    TBitmap other;
    other.Assign(*bitmap);
    EXPECT_NE(other.Bits(), bitmap->Bits());
    EXPECT_EQ(Pixels(CorePixelsOf(other)), original);
    EXPECT_TRUE(bitmap->ChangedSince(mark).empty()) << "no pixel of the source changed";
    EXPECT_EQ(bitmap->Generation(), generation);

    bitmap->Canvas().Pen.Color = clRed;
    bitmap->Canvas().MoveTo(0, 0);
    bitmap->Canvas().LineTo(30, 20);
    EXPECT_EQ(At(*bitmap, 5, 3), clRed);
    EXPECT_EQ(Pixels(CorePixelsOf(other)), original);
    EXPECT_FALSE(bitmap->ChangedSince(mark).empty());

    const std::uint32_t* own = other.Bits();
    other.Assign(*bitmap);
    EXPECT_EQ(other.Bits(), own) << "copied into the pixels it had";
    EXPECT_EQ(At(other, 5, 3), clRed);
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
    EXPECT_EQ(canvas.PenPos(), (platform::TPoint{0, 0}));
}

TEST(BitmapAssignCanvas, CopyStartsWithAFreshCanvas)
{
    auto source = PaintedBitmap(8, 8);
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
    EXPECT_EQ(At(*source, 0, 0), DistinctColour(0, 0));
}

TEST(BitmapAssignCanvas, AssigningAnEmptyBitmapEmpties)
{
    auto bitmap = PaintedBitmap(4, 3);
    TBitmap empty;
    empty.SetWidth(7);
    bitmap->Assign(empty);
    EXPECT_EQ(bitmap->Width(), 7);
    EXPECT_EQ(bitmap->Height(), 0);
    EXPECT_TRUE(CorePixelsOf(*bitmap).isNull());
    bitmap->Canvas().Ellipse(0, 0, 5, 5);  // nothing to draw on, and no harm
    bitmap->SetHeight(2);
    EXPECT_EQ(Pixels(CorePixelsOf(*bitmap)), std::vector<TColor>(14, clWhite));
}

// ---- Putting back what was drawn, and the record of changes ------------------
//
// A bitmap put back from the bitmap it last took its pixels from writes back,
// in its own pixels, only what was drawn since. The result must be a fresh
// copy's, pixel for pixel, whatever was drawn, and the record of the changes
// must cover every pixel that changed.

// Pixels of a kind the drawings below do not paint, so a pixel left wrong shows.
std::unique_ptr<TBitmap> Source()
{
    return PaintedBitmap(90, 50);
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
    {"text partly off", [](TCanvas& c) { c.Brush.Color = RGBColor(255, 255, 0); c.TextOut(kText, 70, 40, u"Wjg"); }},
    {"text above the corner", [](TCanvas& c) { c.TextOut(kText, -4, -6, u"Ау"); }},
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
    auto bitmap = SizedBitmap(90, 50);
    for (int y = 0; y < 50; ++y)
        for (int x = 0; x < 90; ++x)
            Plot(bitmap->Canvas(), x, y, RGBColor(1, 2, 3));
    return bitmap;
}

TEST_P(BitmapPutBack, GivesAFreshCopysPixels)
{
    for (const auto& make : {Source, OneColourSource}) {
        auto source = make();
        const std::vector<TColor> original = Pixels(CorePixelsOf(*source));
        TBitmap picture;
        picture.Assign(*source);
        GetParam().draw(picture.Canvas());
        ASSERT_NE(Pixels(CorePixelsOf(picture)), original) << "the drawing must show";
        const std::uint32_t* own = picture.Bits();
        picture.PutBack(*source);
        EXPECT_EQ(Pixels(CorePixelsOf(picture)), original);
        EXPECT_EQ(Pixels(CorePixelsOf(*source)), original);
        EXPECT_EQ(picture.Bits(), own) << "put back in the bitmap's own pixels";
        ExpectFresh(picture.Canvas());

        // Every drawing after it gives what it gives on a fresh copy, and is put
        // back in turn.
        for (const Drawing& next : kTrackedDrawings) {
            SCOPED_TRACE(next.name);
            next.draw(picture.Canvas());
            TBitmap fresh;
            fresh.Assign(*source);
            next.draw(fresh.Canvas());
            ASSERT_EQ(Pixels(CorePixelsOf(picture)), Pixels(CorePixelsOf(fresh)));
            picture.PutBack(*source);
            ASSERT_EQ(Pixels(CorePixelsOf(picture)), original);
        }
        EXPECT_EQ(Pixels(CorePixelsOf(*source)), original);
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
    PixelCopy before = CorePixelsOf(picture);
    const auto expectCovered = [&](const char* when) {
        const std::vector<Rect> record = picture.ChangedSince(mark);
        const auto inRecord = [&record](int x, int y) {
            return std::any_of(record.begin(), record.end(), [x, y](const Rect& r) {
                return x >= r.left && x < r.XEnd() && y >= r.top && y < r.YEnd();
            });
        };
        int outside = 0;
        for (int y = 0; y < before.height(); ++y)
            for (int x = 0; x < before.width(); ++x)
                if (before.pixel(x, y) != WordAt(picture, x, y) && !inRecord(x, y) && outside++ == 0)
                    ADD_FAILURE() << when << ": pixel " << x << "," << y << " changed outside the record";
        mark = picture.MarkShown();
        before = CorePixelsOf(picture);
    };
    GetParam().draw(picture.Canvas());
    expectCovered("the drawing");
    picture.PutBack(*source);
    expectCovered("putting it back");
    GetParam().draw(picture.Canvas());
    expectCovered("the drawing again");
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
    EXPECT_TRUE(picture.ChangedSince(mark).empty());
    canvas.MoveTo(40, 20);
    canvas.LineTo(42, 21);
    EXPECT_EQ(picture.ChangedSince(mark), (std::vector<Rect>{Rect{40, 20, 3, 2}}));

    mark = picture.MarkShown();
    canvas.MoveTo(0, 30);
    canvas.LineTo(90, 30);
    EXPECT_EQ(picture.ChangedSince(mark), (std::vector<Rect>{Rect{0, 30, 90, 1}}));
    mark = picture.MarkShown();
    canvas.MoveTo(45, 0);
    canvas.LineTo(45, 50);
    EXPECT_EQ(picture.ChangedSince(mark), (std::vector<Rect>{Rect{45, 0, 1, 16}, Rect{45, 16, 1, 16}, Rect{45, 32, 1, 16},
                                                             Rect{45, 48, 1, 2}}));

    // Where the lines meet each other and the short line, one tile holds
    // all three.
    mark = picture.MarkShown();
    picture.PutBack(*source);
    EXPECT_EQ(picture.ChangedSince(mark),
              (std::vector<Rect>{Rect{0, 0, 1, 1}, Rect{45, 0, 1, 16}, Rect{0, 30, 32, 1}, Rect{32, 16, 32, 16},
                                 Rect{64, 30, 26, 1}, Rect{45, 32, 1, 16}, Rect{45, 48, 1, 2}}))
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
         [](TBitmap& p, TBitmap&) { WriteRaw(p, 80, 45, 0xFF000000u); }, false},
        {"a painter on the pixels",
         [](TBitmap& p, TBitmap&) {
             for (int y = 40; y < 43; ++y)
                 for (int x = 70; x < 73; ++x)
                     WriteRaw(p, x, y, 0xFF000000u);
         },
         false},
        {"the pixels of another bitmap", [](TBitmap& p, TBitmap& other) { p.Assign(other); }, false},
        {"resized", [](TBitmap& p, TBitmap&) { p.SetWidth(91); }, false},
        {"a mark not the last", [](TBitmap& p, TBitmap&) { p.MarkShown(); }, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto source = Source();
        auto other = PaintedBitmap(90, 50);
        other->Canvas().Ellipse(0, 0, 20, 20);
        TBitmap picture;
        picture.Assign(*source);
        picture.Canvas().MoveTo(0, 0);
        picture.Canvas().LineTo(1, 0);
        const std::uint64_t mark = picture.MarkShown();
        picture.Canvas().LineTo(3, 0);  // tracked, and then the change that is not
        c.change(picture, *other);
        const Rect whole{0, 0, picture.Width(), picture.Height()};
        EXPECT_EQ(picture.ChangedSince(mark), std::vector<Rect>{whole});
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
         [](TBitmap& p, TBitmap&) { WriteRaw(p, 80, 45, 0xFF000000u); }},
        {"the source drawn on", [](TBitmap&, TBitmap& s) { s.Canvas().Ellipse(60, 30, 85, 48); }},
        {"the source given other pixels", [](TBitmap&, TBitmap& s) {
             auto other = PaintedBitmap(90, 50);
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
        picture.PutBack(*source);
        EXPECT_EQ(Pixels(CorePixelsOf(picture)), Pixels(CorePixelsOf(*source)));
    }
}

// Drawings picked at random, each followed by a put-back or by writing past
// the canvas or by a change of the source: the picture always ends as a
// fresh copy of the source.
TEST(BitmapChanges, PutBackAfterRandomDrawingIsAFullCopy)
{
    std::mt19937 random(20261218);
    const auto pick = [&random](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(random); };
    auto source = Source();
    TBitmap picture;
    picture.Assign(*source);
    for (int round = 0; round < 300; ++round) {
        SCOPED_TRACE(round);
        for (int n = pick(0, 3); n > 0; --n)
            kTrackedDrawings[pick(0, static_cast<int>(std::size(kTrackedDrawings)) - 1)].draw(picture.Canvas());
        TCanvas& canvas = picture.Canvas();
        canvas.Pen.Color = RGBColor(pick(0, 255), pick(0, 255), pick(0, 255));
        canvas.MoveTo(pick(-20, 110), pick(-20, 70));
        canvas.LineTo(pick(-20, 110), pick(-20, 70));
        switch (pick(0, 5)) {
        case 0: WriteRaw(picture, pick(0, 89), pick(0, 49), 0xFF000000u); break;
        case 1: Plot(source->Canvas(), pick(0, 89), pick(0, 49), RGBColor(pick(0, 255), 0, 0)); break;
        default: break;
        }
        picture.PutBack(*source);
        ASSERT_EQ(Pixels(CorePixelsOf(picture)), Pixels(CorePixelsOf(*source)));
    }
}

// Every write moves the generation on; reading, marking and copying out of
// the bitmap do not. No two bitmaps show the same generation.
TEST(BitmapGeneration, EveryWriteMovesItOn)
{
    struct Case {
        const char* name;
        std::function<void(TBitmap& bitmap, const TBitmap& other)> act;
        bool writes;
    };
    const Case cases[] = {
        {"a line", [](TBitmap& b, const TBitmap&) { b.Canvas().MoveTo(0, 0); b.Canvas().LineTo(5, 5); }, true},
        {"an ellipse", [](TBitmap& b, const TBitmap&) { b.Canvas().Ellipse(2, 2, 9, 9); }, true},
        {"text", [](TBitmap& b, const TBitmap&) { b.Canvas().TextOut(kText, 1, 1, u"Wx"); }, true},
        {"a resize", [](TBitmap& b, const TBitmap&) { b.SetWidth(31); }, true},
        {"an assignment", [](TBitmap& b, const TBitmap& other) { b.Assign(other); }, true},
        {"a put-back", [](TBitmap& b, const TBitmap& other) { b.PutBack(other); }, true},
        {"a raw writable access", [](TBitmap& b, const TBitmap&) { b.WritableBits(); }, true},
        {"reading", [](TBitmap& b, const TBitmap&) { (void)b.Canvas().Pixel(3, 3); (void)b.Bits(); }, false},
        {"a mark and the changes", [](TBitmap& b, const TBitmap&) { (void)b.ChangedSince(b.MarkShown()); }, false},
        {"a line off the picture", [](TBitmap& b, const TBitmap&) { b.Canvas().MoveTo(-9, -9); b.Canvas().LineTo(-5, -1); }, false},
        {"being copied", [](TBitmap& b, const TBitmap&) { TBitmap copy; copy.Assign(b); }, false},
    };
    auto other = PaintedBitmap(30, 20);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto bitmap = PaintedBitmap(30, 20);
        const std::uint64_t before = bitmap->Generation();
        EXPECT_NE(before, other->Generation());
        EXPECT_EQ(bitmap->Generation(), before) << "asking again";
        c.act(*bitmap, *other);
        EXPECT_EQ(bitmap->Generation() != before, c.writes);
        EXPECT_NE(bitmap->Generation(), other->Generation());
    }
}

}  // namespace
