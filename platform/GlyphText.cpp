/*
 * Turns UTF-16 text into pixels with a table of one-bit glyphs. Binary searches find a character's
 * glyph and the kerning of a pair, so both tables must stay sorted. Measuring and drawing take the
 * box width from the same sum of advances, which makes the measured box the one painted. Drawing
 * fills that box first, sets the ink over it, clips both to the view, and returns the rectangle
 * around what it wrote.
 */
#include "platform/GlyphText.h"

#include <algorithm>

namespace platform {

using i64 = std::int64_t;

const Glyph* GlyphFace::Find(char16_t code) const
{
    const Glyph* end = glyphs + glyphCount;
    const Glyph* found = std::lower_bound(glyphs, end, code, [](const Glyph& g, char16_t c) { return g.code < c; });
    if (found != end && found->code == code)
        return found;
    if (code == missing)
        return nullptr;
    return Find(missing);
}

int GlyphFace::Kern(char16_t first, char16_t second) const
{
    const Kerning* end = kernings + kerningCount;
    const Kerning* found = std::lower_bound(kernings, end, std::pair{first, second}, [](const Kerning& k, auto key) {
        return std::pair{k.first, k.second} < key;
    });
    return found != end && found->first == first && found->second == second ? found->adjust : 0;
}

int GlyphFace::Advance(const std::u16string& text) const
{
    i64 width = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (const Glyph* g = Find(text[i]))
            width += g->advance;
        if (i + 1 < text.size())
            width += Kern(text[i], text[i + 1]);
    }
    // Rounds 64ths to the nearest pixel: 95 gives 1, 96 gives 2. A sum made negative by kerning
    // becomes 0, and the cap keeps the result within an int.
    return static_cast<int>(std::clamp<i64>((width + 32) >> 6, 0, 1 << 30));
}

TextPainter::Size GlyphTextPainter::Measure(const TFont&, const std::u16string& text) const
{
    return {face_.Advance(text), face_.height};
}

Rect GlyphTextPainter::Draw(const PixelView& pixels, const TFont& font, TColor brush, int x, int y,
                            const std::u16string& text) const
{
    if (!pixels.bits || pixels.width <= 0 || pixels.height <= 0)
        return {};
    const i64 boxWidth = face_.Advance(text);
    // Starts inside out: if nothing is touched, left stays above right and the result is empty.
    i64 left = pixels.width, top = pixels.height, right = -1, bottom = -1;
    const auto touch = [&](i64 l, i64 t, i64 r, i64 b) {
        left = std::min(left, std::max<i64>(l, 0));
        top = std::min(top, std::max<i64>(t, 0));
        right = std::max(right, std::min<i64>(r, pixels.width - 1));
        bottom = std::max(bottom, std::min<i64>(b, pixels.height - 1));
    };
    const auto row = [&](i64 py) { return pixels.bits + static_cast<std::size_t>(py) * pixels.stride; };

    // The box of the brush colour.
    const i64 bx0 = std::max<i64>(x, 0), by0 = std::max<i64>(y, 0);
    // Added in 64 bits, since x plus the width could overflow an int.
    const i64 bx1 = std::min<i64>(i64{x} + boxWidth, pixels.width),
              by1 = std::min<i64>(i64{y} + face_.height, pixels.height);
    if (bx0 < bx1 && by0 < by1) {
        const std::uint32_t box = ToPixel(brush);
        for (i64 py = by0; py < by1; ++py)
            std::fill(row(py) + bx0, row(py) + bx1, box);
        touch(bx0, by0, bx1 - 1, by1 - 1);
    }

    const std::uint32_t ink = ToPixel(font.Color);
    // The pen in 64ths of a pixel from x.
    i64 pen = 0;
    const i64 baseline = i64{y} + face_.ascent;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (const Glyph* g = face_.Find(text[i])) {
            const int rowBytes = (g->width + 7) / 8;
            const std::uint8_t* bits = face_.bits + g->offset;
            for (int gy = 0; gy < g->height; ++gy) {
                const i64 py = baseline + g->top + gy;
                if (py < 0 || py >= pixels.height)
                    continue;
                for (int gx = 0; gx < g->width; ++gx) {
                    // The shift rounds down, also for a negative pen: 127 gives pixel 1, -1 gives
                    // pixel -1.
                    const i64 px = x + (pen >> 6) + g->left + gx;
                    if (px < 0 || px >= pixels.width)
                        continue;
                    // Column 10, for example, is in byte 1 under the mask 0x20.
                    if (bits[gy * rowBytes + gx / 8] & (0x80 >> (gx % 8))) {
                        row(py)[px] = ink;
                        touch(px, py, px, py);
                    }
                }
            }
            pen += g->advance;
        }
        // Pairs are looked up by the text's own characters, even where the missing glyph stood in,
        // just as Advance does.
        if (i + 1 < text.size())
            pen += face_.Kern(text[i], text[i + 1]);
        // Past the right edge nothing more is drawn.
        if (x + (pen >> 6) - 64 > pixels.width)
            break;
    }
    if (left > right || top > bottom)
        return {};
    return Rect{static_cast<int>(left), static_cast<int>(top), static_cast<int>(right - left + 1),
                static_cast<int>(bottom - top + 1)};
}

}  // namespace platform
