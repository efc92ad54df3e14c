#pragma once

#include <gtest/gtest.h>

#include <QImage>
#include <QWidget>

// A control shows its text whole when it looks, at its own size, as the left
// part of the same control made wider, with nothing in the added columns.
inline void ExpectNothingCut(QWidget* w)
{
    const QImage narrow = w->grab().toImage();
    const QSize size = w->size();
    w->resize(size.width() + 60, size.height());
    const QImage wide = w->grab().toImage();
    w->resize(size);
    EXPECT_EQ(narrow, wide.copy(0, 0, narrow.width(), narrow.height()));
    int ink = 0;
    const QRgb blank = wide.pixel(wide.width() - 1, 0);
    for (int y = 0; y < wide.height(); ++y)
        for (int x = narrow.width(); x < wide.width(); ++x)
            ink += wide.pixel(x, y) != blank;
    EXPECT_EQ(ink, 0);
}
