#pragma once

#include "platform/TextPainter.h"

namespace app {

// Text drawn by QPainter, without antialiasing, on the pixels wrapped in a
// QImage. The point size is turned into pixels at 96 dots per inch, rounded
// to the nearest: 8 points make an 11-pixel character height.
class QtTextPainter : public platform::TextPainter {
public:
    platform::Rect Draw(const platform::PixelView& pixels, const platform::TFont& font, platform::TColor brush, int x,
                        int y, const std::u16string& text) const override;
    Size Measure(const platform::TFont& font, const std::u16string& text) const override;
};

}  // namespace app
