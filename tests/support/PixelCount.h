#pragma once

#include <QImage>

#include "platform/TColor.h"

// How many pixels of the image have the colour.
inline int CountPixels(const QImage& image, platform::TColor colour)
{
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            n += platform::FromPixel(image.pixel(x, y)) == colour;
    return n;
}
