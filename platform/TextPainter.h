#pragma once

#include <string>

#include "platform/PixelView.h"
#include "platform/Rect.h"
#include "platform/TColor.h"
#include "platform/TFont.h"

namespace platform {

// Draws text on pixels, which only a platform with fonts can do; the shell
// that owns the fonts implements it and hands it to whoever writes text.
class TextPainter {
public:
    virtual ~TextPainter() = default;

    // Writes the text with the font, its top left corner at (x, y), on an
    // opaque box of the brush colour, clipped to the pixels. Returns a
    // rectangle inside the pixels that holds every pixel it may have
    // changed; empty when it changed none.
    virtual Rect Draw(const PixelView& pixels, const TFont& font, TColor brush, int x, int y,
                      const std::u16string& text) const = 0;

    // The box that Draw fills under the text: the text's advance and the
    // font's line height. Whoever lays text out measures it so, the same on
    // every platform that draws the same glyphs.
    struct Size {
        int width = 0, height = 0;
    };
    virtual Size Measure(const TFont& font, const std::u16string& text) const = 0;
};

}  // namespace platform
