#include <gtest/gtest.h>

#include <QImage>
#include <QRegion>
#include <string>
#include <vector>

#include "app/ShownPicture.h"

// What a new picture changed against the one kept, in tiles of 32 x 16,
// on a picture of one colour and on one of many.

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
    std::vector<QRect> tiles;
};

TEST(ShownPicture, ReportsTheTilesWhosePixelsDiffer)
{
    const std::vector<ChangeCase> table{
        {"nothing changed", {}, {}},
        {"the first pixel", {{0, 0}}, {{0, 0, 32, 16}}},
        {"the last pixel of a tile", {{31, 15}}, {{0, 0, 32, 16}}},
        {"the first pixel of the next tile", {{32, 0}}, {{32, 0, 32, 16}}},
        // The picture ends inside its last tile column and row.
        {"the last pixel of the picture", {{69, 39}}, {{64, 32, 6, 8}}},
        {"two neighbouring tiles of a band", {{31, 3}, {32, 9}}, {{0, 0, 64, 16}}},
        {"two tiles apart", {{1, 1}, {65, 1}}, {{0, 0, 32, 16}, {64, 0, 6, 16}}},
        {"one tile in each of two bands", {{40, 15}, {40, 16}}, {{32, 0, 32, 32}}},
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
            for (const QRect& r : row.tiles)
                expected += r;
            EXPECT_EQ(shown.Follow(after), expected);
            EXPECT_EQ(shown.Pixels(), after);
            EXPECT_TRUE(shown.Follow(after).isEmpty()) << "the same picture again changes nothing";
            EXPECT_EQ(shown.Follow(before), expected) << "and the old one back changes it again";
        }
}

// A tile painted over whole in another colour is a change, and so is one
// pixel of it changed afterwards.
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
    EXPECT_EQ(shown.Follow(picture), QRegion(32, 16, 32, 16));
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
    EXPECT_EQ(shown.Follow(picture), QRegion(0, 0, 32, 16));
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

}  // namespace
