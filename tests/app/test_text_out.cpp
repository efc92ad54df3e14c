/*
 * Draws text on TBitmap canvases through app::QtTextPainter and judges the result pixel by pixel.
 * The first tests locate the box and the glyphs by comparing pixels with the white ground. The
 * later ones copy a patterned source with Assign, write on the copy and undo it with PutBack. They
 * check that the source's pixels return and that ChangedSince covers every pixel differing from
 * the last MarkShown.
 */
#include <gtest/gtest.h>

#include <QPoint>
#include <QRegion>
#include <algorithm>
#include <climits>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "app/QtTextPainter.h"
#include "platform/TBitmap.h"
#include "tests/support/BitmapPixels.h"
#include "tests/support/CorePixels.h"

// Text written on the canvas with the desktop's fonts: the box, the glyphs in
// it, and what the bitmap records and puts back of it.

using platform::clBlack;
using platform::clBlue;
using platform::clWhite;
using platform::FromPixel;
using platform::Rect;
using platform::RGBColor;
using platform::TBitmap;
using platform::TCanvas;
using platform::TColor;

namespace {

const app::QtTextPainter kText;

constexpr TColor kYellow = RGBColor(255, 255, 0);

std::vector<TColor> Pixels(const TBitmap& bitmap)
{
    std::vector<TColor> pixels;
    for (int y = 0; y < bitmap.Height(); ++y)
        for (int x = 0; x < bitmap.Width(); ++x)
            pixels.push_back(FromPixel(app::ImageOf(bitmap).pixel(x, y)));
    return pixels;
}

// Inclusive bounds of the points added. An empty box is inverted, so the first Add sets all four
// sides: after Add(5, 7) alone, left and right are 5, top and bottom 7. A box that got no point
// keeps left > right.
struct Box {
    int left = INT_MAX, top = INT_MAX, right = INT_MIN, bottom = INT_MIN;
    void Add(int x, int y)
    {
        left = std::min(left, x);
        top = std::min(top, y);
        right = std::max(right, x);
        bottom = std::max(bottom, y);
    }
};

TEST(CanvasText, OpaqueBoxOfTheBrushWithTheTopLeftAtThePoint)
{
    auto bitmap = SizedBitmap(80, 30);
    TCanvas& canvas = bitmap->Canvas();
    canvas.Brush.Color = kYellow;
    canvas.Font.Color = clBlue;
    canvas.TextOut(kText, 5, 7, u"Hg");
    Box painted, ink;
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 80; ++x) {
            const TColor c = canvas.Pixel(x, y);
            if (c != clWhite)
                painted.Add(x, y);
            // Neither ground nor brush, so glyph edges blended between yellow and blue count as
            // ink too.
            if (c != clWhite && c != kYellow)
                ink.Add(x, y);
        }
    EXPECT_EQ(painted.left, 5);
    EXPECT_EQ(painted.top, 7);
    for (int y = painted.top; y <= painted.bottom; ++y)
        for (int x = painted.left; x <= painted.right; ++x)
            ASSERT_NE(canvas.Pixel(x, y), clWhite) << "hole in the box at " << x << ',' << y;
    // Must stop the test when there is no ink: ink.top would still be INT_MAX, and ink.top + 8
    // below would overflow.
    ASSERT_LE(ink.left, ink.right) << "no text";
    EXPECT_GT(ink.top, painted.top) << "the box reaches above the capitals";
    EXPECT_GT(painted.bottom, ink.top + 8) << "the box holds the descender";
    int fontColoured = 0;
    for (int y = ink.top; y <= ink.bottom; ++y)
        for (int x = ink.left; x <= ink.right; ++x)
            fontColoured += canvas.Pixel(x, y) == clBlue;
    EXPECT_GT(fontColoured, 10);
}

// 8 points are 11 pixels, which gives a capital H eight pixels tall.
TEST(CanvasText, EightPointCapitalIsEightPixelsTall)
{
    auto bitmap = SizedBitmap(40, 30);
    TCanvas& canvas = bitmap->Canvas();
    canvas.TextOut(kText, 2, 2, u"H");
    Box ink;
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 40; ++x)
            if (canvas.Pixel(x, y) == clBlack)
                ink.Add(x, y);
    // Both rows are inclusive, hence the + 1: ink from row 5 to row 12 is 12 - 5 + 1 = 8 pixels
    // tall.
    EXPECT_EQ(ink.bottom - ink.top + 1, 8);
}

TEST(CanvasText, FarAwayTextPaintsNothing)
{
    auto bitmap = SizedBitmap(40, 30);
    TCanvas& canvas = bitmap->Canvas();
    canvas.Brush.Color = kYellow;
    // The extreme points would overflow an int if the text's width or height were simply added to
    // them. The last two lie just past the edges, as the last column is 39 and the last row 29.
    // The yellow brush would show a stray box even without glyphs.
    for (const QPoint at : {QPoint(INT_MAX, INT_MAX), QPoint(INT_MIN, INT_MIN), QPoint(INT_MAX, 3), QPoint(3, INT_MIN),
                            QPoint(40, 0), QPoint(0, 30)})
        canvas.TextOut(kText, at.x(), at.y(), u"Far away");
    const std::vector<TColor> pixels = Pixels(*bitmap);
    EXPECT_EQ(std::count(pixels.begin(), pixels.end(), clWhite), 40 * 30);
}

// ---- The bitmap's record of text ----------------------------------------------
//
// Text drawn with real glyphs on a picture copied from another is put back
// to the source's pixels, and the record of changes covers every pixel the
// glyphs and their box changed, partly off the picture too.

// A colour of its own for every pixel of the picture, which no text paints.
std::unique_ptr<TBitmap> Source()
{
    auto bitmap = SizedBitmap(90, 50);
    TCanvas& canvas = bitmap->Canvas();
    for (int y = 0; y < 50; ++y)
        for (int x = 0; x < 90; ++x) {
            canvas.Pen.Color = RGBColor(x * 5 + 3, y * 7 + 1, (x * 13 + y * 29) & 0xFF);
            canvas.MoveTo(x, y);
            canvas.LineTo(x + 1, y);
        }
    return bitmap;
}

struct Writing {
    const char* name;
    int x, y;
    std::u16string text;
    TColor brush;
};

// On the 90 by 50 picture the second text has only 20 columns and 10 rows left to it, and the
// third starts left of and above the picture, so clipping is tried at opposite corners.
const Writing kWritings[] = {
    {"text", 1, 1, u"Wx", clWhite},
    {"text partly off", 70, 40, u"Wjg", kYellow},
    {"text above the corner", -4, -6, u"Ау", clWhite},
};

void Write(TCanvas& canvas, const Writing& w)
{
    canvas.Brush.Color = w.brush;
    canvas.TextOut(kText, w.x, w.y, w.text);
}

TEST(BitmapText, PutBackGivesTheSourcesPixels)
{
    auto source = Source();
    const std::vector<TColor> original = Pixels(*source);
    for (const Writing& w : kWritings) {
        SCOPED_TRACE(w.name);
        TBitmap picture;
        picture.Assign(*source);
        Write(picture.Canvas(), w);
        // Without this, text that painted nothing would let the comparison after PutBack pass for
        // no reason.
        ASSERT_NE(Pixels(picture), original) << "the text must show";
        picture.PutBack(*source);
        EXPECT_EQ(Pixels(picture), original);
        EXPECT_EQ(Pixels(*source), original);
    }
}

TEST(BitmapText, RecordCoversEveryChangedPixel)
{
    auto source = Source();
    for (const Writing& w : kWritings) {
        SCOPED_TRACE(w.name);
        TBitmap picture;
        picture.Assign(*source);
        std::uint64_t mark = picture.MarkShown();
        QImage before = PixelsOf(picture);
        // Judges one step at a time: it compares the picture with the copy taken at the last mark,
        // then moves both the mark and the copy forward for the next step.
        const auto expectCovered = [&](const char* when) {
            QRegion record;
            for (const Rect& r : picture.ChangedSince(mark))
                record += QRect(r.left, r.top, r.width, r.height);
            // Counts the misses so that only the first is reported. A record larger than the
            // change passes.
            int outside = 0;
            for (int y = 0; y < before.height(); ++y)
                for (int x = 0; x < before.width(); ++x)
                    if (before.pixel(x, y) != app::ImageOf(picture).pixel(x, y) && !record.contains(QPoint(x, y)) &&
                        outside++ == 0)
                        ADD_FAILURE() << when << ": pixel " << x << "," << y << " changed outside the record";
            mark = picture.MarkShown();
            before = PixelsOf(picture);
        };
        Write(picture.Canvas(), w);
        expectCovered("the text");
        picture.PutBack(*source);
        expectCovered("putting it back");
        // The same text on restored pixels is a new change and must be recorded again.
        Write(picture.Canvas(), w);
        expectCovered("the text again");
    }
}

}  // namespace
