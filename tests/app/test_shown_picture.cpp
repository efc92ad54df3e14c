#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <QRegion>
#include <random>
#include <string>
#include <vector>

#include "app/QtTextPainter.h"
#include "app/ShownPicture.h"
#include "platform/TBitmap.h"
#include "tests/support/BitmapPixels.h"

using app::ShownPicture;
using platform::PenStyle;
using platform::RGBColor;

// What a new picture changed against the one kept, compared in tiles of
// 32 x 16, on a picture of one colour and on one of many.

namespace {

QImage Blank(int width, int height)
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(Qt::white);
    return image;
}

// Pixels of many colours: no tile is all one colour.
QImage Patterned(int width, int height)
{
    QImage image(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            image.setPixel(x, y, qRgb(x * 3, y * 5, (x + y) % 7));
    return image;
}

struct ChangeCase {
    std::string name;
    std::vector<QPoint> changed;  // pixels of a 70 x 40 picture given another colour
    std::vector<QRect> region;
};

// Of each changed tile the rectangle around its changed pixels; neighbouring
// changed tiles of a band make one rectangle around all of theirs.
TEST(ShownPicture, ReportsRectanglesAroundThePixelsThatDiffer)
{
    const std::vector<ChangeCase> table{
        {"nothing changed", {}, {}},
        {"the first pixel", {{0, 0}}, {{0, 0, 1, 1}}},
        {"the last pixel of a tile", {{31, 15}}, {{31, 15, 1, 1}}},
        {"the first pixel of the next tile", {{32, 0}}, {{32, 0, 1, 1}}},
        {"two pixels of one tile", {{3, 2}, {10, 12}}, {{3, 2, 8, 11}}},
        // The picture ends inside its last tile column and row.
        {"the last pixel of the picture", {{69, 39}}, {{69, 39, 1, 1}}},
        {"two neighbouring tiles of a band", {{31, 3}, {32, 9}}, {{31, 3, 2, 7}}},
        {"three neighbouring tiles of a band", {{20, 5}, {40, 1}, {65, 14}}, {{20, 1, 46, 14}}},
        {"two tiles apart", {{1, 1}, {65, 1}}, {{1, 1, 1, 1}, {65, 1, 1, 1}}},
        {"one tile in each of two bands", {{40, 15}, {40, 16}}, {{40, 15, 1, 2}}},
        {"the last tile of a band and the first of the next", {{69, 0}, {0, 16}}, {{69, 0, 1, 1}, {0, 16, 1, 1}}},
    };
    for (const ChangeCase& row : table)
        for (const QImage& before : {Blank(70, 40), Patterned(70, 40)}) {
            SCOPED_TRACE(row.name + (before.pixel(1, 1) == before.pixel(0, 0) ? " on one colour" : " on many"));
            ShownPicture shown;
            ASSERT_EQ(shown.Follow(before), QRegion(0, 0, 70, 40)) << "the first picture is new everywhere";
            QImage after = before.copy();
            for (const QPoint& p : row.changed)
                after.setPixel(p, qRgb(200, 0, 0));
            QRegion expected;
            for (const QRect& r : row.region)
                expected += r;
            EXPECT_EQ(shown.Follow(after), expected);
            EXPECT_EQ(shown.Pixels(), after);
            EXPECT_TRUE(shown.Follow(after).isEmpty()) << "the same picture again changes nothing";
            EXPECT_EQ(shown.Follow(before), expected) << "and the old one back changes it again";
        }
}

// A tile painted over whole in another colour is a change, and so is one
// pixel of it changed afterwards, alone.
TEST(ShownPicture, TileRecolouredWholeIsAChange)
{
    ShownPicture shown;
    QImage picture = Blank(70, 40);
    shown.Follow(picture);
    for (int y = 16; y < 32; ++y)
        for (int x = 32; x < 64; ++x)
            picture.setPixel(x, y, qRgb(0, 0, 0));
    EXPECT_EQ(shown.Follow(picture), QRegion(32, 16, 32, 16));
    picture.setPixel(40, 20, qRgb(1, 0, 0));
    EXPECT_EQ(shown.Follow(picture), QRegion(40, 20, 1, 1));
}

TEST(ShownPicture, NewSizeIsAChangeOfTheOldAndTheNewPicture)
{
    ShownPicture shown;
    shown.Follow(Blank(70, 40));
    EXPECT_EQ(shown.Follow(Blank(50, 60)), QRegion(0, 0, 70, 40) + QRegion(0, 0, 50, 60));
    EXPECT_EQ(shown.Follow(QImage()), QRegion(0, 0, 50, 60));
    EXPECT_TRUE(shown.Follow(QImage()).isEmpty());
    EXPECT_TRUE(shown.Pixels().isNull());
}

// The kept pixels are a copy: drawing on the picture afterwards, as its
// canvas does through the pixels it holds, is found by the next comparison.
TEST(ShownPicture, KeepsPixelsOfItsOwn)
{
    ShownPicture shown;
    QImage picture = Blank(70, 40);
    shown.Follow(picture);
    uchar* bits = picture.bits();
    reinterpret_cast<QRgb*>(bits)[5] = qRgb(0, 0, 255);
    EXPECT_EQ(shown.Pixels().pixel(5, 0), qRgb(255, 255, 255));
    EXPECT_EQ(shown.Follow(picture), QRegion(5, 0, 1, 1));
}

TEST(ShownPicture, KeepsRgb32WhateverThePictureFormat)
{
    ShownPicture shown;
    QImage picture(70, 40, QImage::Format_ARGB32);
    picture.fill(qRgb(10, 20, 30));
    shown.Follow(picture);
    EXPECT_EQ(shown.Pixels().format(), QImage::Format_RGB32);
    EXPECT_EQ(shown.Pixels().pixel(69, 39), qRgb(10, 20, 30));
}

// Following a bitmap compares only what its canvas drew on since; the pixels
// kept must equal the picture after every kind of change all the same, those
// the canvas does not see included, and every pixel that changed must lie in
// the region returned, which is what the screen repaints.
TEST(ShownPicture, FollowsABitmapThroughEveryKindOfChange)
{
    std::mt19937 random(20);
    const auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(random); };
    platform::TBitmap background, snapshot, picture;
    background.SetWidth(150);
    background.SetHeight(100);
    background.Canvas().MoveTo(0, 50);
    background.Canvas().LineTo(150, 20);
    picture.Assign(background);
    snapshot.Assign(picture);
    ShownPicture shown;

    for (int step = 0; step < 1500; ++step) {
        const int x = pick(-40, 190), y = pick(-40, 140);
        platform::TCanvas& canvas = picture.Canvas();
        canvas.Pen.Color = RGBColor(pick(0, 255), 0, pick(0, 255));
        canvas.Pen.Width = pick(1, 4);
        canvas.Pen.Style = pick(0, 1) ? PenStyle::Dot : PenStyle::Solid;
        canvas.Brush.Color = RGBColor(0, pick(0, 255), 0);
        std::string what;
        switch (pick(0, 10)) {
        case 0:
        case 1:
            what = "a line";
            canvas.LineTo(x, y);
            break;
        case 2:
            what = "an ellipse";
            canvas.Ellipse(x, y, x + pick(-60, 60), y + pick(-60, 60));
            break;
        case 3:
            what = "a fill";
            canvas.FloodFill(pick(0, 149), pick(0, 99), canvas.Pen.Color, platform::FillStyle::Border);
            break;
        case 4:
            what = "a text";
            canvas.TextOut(app::QtTextPainter(), x, y, u"Tick");
            break;
        case 5:
        case 6:
            what = "the background again";
            picture.Assign(background);
            break;
        case 7:
            what = "a snapshot taken";
            snapshot.Assign(picture);
            break;
        case 8:
            what = "the snapshot back";
            picture.Assign(snapshot);
            break;
        case 9:
            what = "a pixel written past the canvas";
            if (!PixelsOf(picture).isNull())
                WritableImageOf(picture).setPixel(pick(0, picture.Width() - 1), pick(0, picture.Height() - 1),
                                                  0xFF123456u);
            break;
        default:
            what = "the background resized";
            background.SetWidth(pick(0, 3) ? 150 : 151);
            picture.Assign(background);
            break;
        }
        if (pick(0, 2) == 0)
            continue;  // more than one change between two showings
        SCOPED_TRACE("step " + std::to_string(step) + ", the last change " + what);
        const QImage before = shown.Pixels().copy();
        const QRegion changed = shown.Follow(picture);
        ASSERT_EQ(shown.Pixels(), PixelsOf(picture));
        if (before.size() != PixelsOf(picture).size())
            continue;
        QRegion inSpans;
        for (const ShownPicture::Span& span : shown.Spans()) {
            const QRect run(QPoint(span.left, span.y), QPoint(span.right, span.y));
            ASSERT_TRUE((QRegion(run) - changed).isEmpty()) << "a run beyond the region on row " << span.y;
            inSpans += run;
        }
        for (int py = 0; py < before.height(); ++py)
            for (int px = 0; px < before.width(); ++px)
                if (before.pixel(px, py) != app::ImageOf(picture).pixel(px, py)) {
                    ASSERT_TRUE(changed.contains(QPoint(px, py))) << px << "," << py << " is not repainted";
                    ASSERT_TRUE(inSpans.contains(QPoint(px, py))) << px << "," << py << " is in no run";
                }
    }
}

}  // namespace
