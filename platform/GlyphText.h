#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/TextPainter.h"

namespace platform {

// A font at one size as a table of one-bit glyphs, as the desktop draws
// them without smoothing: for a shell without that font, or without fonts.
// Advances and kernings are in 64ths of a pixel: the pen moves by fractions,
// and each glyph is drawn at the whole pixel at or left of it.
struct Glyph {
    char16_t code;
    std::int16_t advance;
    // The top left corner of the glyph's pixels from the pen on the baseline.
    std::int16_t left, top;
    std::uint8_t width, height;
    // Where its rows begin in the face's bits: each row whole bytes, the
    // leftmost pixel in the high bit.
    std::uint32_t offset;
};

// A pair of characters whose second glyph moves from where the first one's
// advance puts it.
struct Kerning {
    char16_t first, second;
    std::int16_t adjust;
};

struct GlyphFace {
    int ascent = 0;
    // The height of a line, and so of the box under the text.
    int height = 0;
    // Both ordered by code.
    const Glyph* glyphs = nullptr;
    std::size_t glyphCount = 0;
    const Kerning* kernings = nullptr;
    std::size_t kerningCount = 0;
    const std::uint8_t* bits = nullptr;
    // What stands for a character the table does not hold.
    char16_t missing = u'?';

    const Glyph* Find(char16_t code) const;
    int Kern(char16_t first, char16_t second) const;
    // The width of the box under the text, in pixels.
    int Advance(const std::u16string& text) const;
};

// Writes text with the glyphs of one face, whatever font is asked for;
// only the font's colour is taken.
class GlyphTextPainter final : public TextPainter {
public:
    explicit GlyphTextPainter(const GlyphFace& face) : face_(face) {}
    Rect Draw(const PixelView& pixels, const TFont& font, TColor brush, int x, int y,
              const std::u16string& text) const override;
    Size Measure(const TFont& font, const std::u16string& text) const override;

private:
    const GlyphFace& face_;
};

}  // namespace platform
