#pragma once

#include <algorithm>
#include <cstdint>
#include <string>

#include "platform/PixelView.h"
#include "platform/Rect.h"
#include "platform/TColor.h"
#include "platform/TFont.h"
#include "platform/TextPainter.h"

// A text painter without fonts, for the core's tests of what the canvas and
// the bitmap do with text: each character is a box of 7 x 13 pixels of the
// brush colour with a bar of the font colour down its middle. Glyphs are the
// shell's concern and are tested there with real fonts.
class BoxTextPainter : public platform::TextPainter {
public:
    static constexpr int kCharWidth = 7;
    static constexpr int kHeight = 13;

    platform::Rect Draw(const platform::PixelView& pixels, const platform::TFont& font, platform::TColor brush, int x,
                        int y, const std::u16string& text) const override
    {
        const std::int64_t left = x, top = y;
        const std::int64_t right = left + static_cast<std::int64_t>(text.size()) * kCharWidth, bottom = top + kHeight;
        const int x0 = static_cast<int>(std::clamp<std::int64_t>(left, 0, pixels.width));
        const int x1 = static_cast<int>(std::clamp<std::int64_t>(right, 0, pixels.width));
        const int y0 = static_cast<int>(std::clamp<std::int64_t>(top, 0, pixels.height));
        const int y1 = static_cast<int>(std::clamp<std::int64_t>(bottom, 0, pixels.height));
        if (x0 >= x1 || y0 >= y1)
            return {};
        const std::uint32_t box = platform::ToPixel(brush), ink = platform::ToPixel(font.Color);
        for (int py = y0; py < y1; ++py)
            for (int px = x0; px < x1; ++px) {
                const bool bar = (px - left) % kCharWidth == kCharWidth / 2 && py - top >= 2 && py - top < kHeight - 2;
                pixels.bits[static_cast<std::size_t>(py) * pixels.stride + px] = bar ? ink : box;
            }
        return {x0, y0, x1 - x0, y1 - y0};
    }

    Size Measure(const platform::TFont&, const std::u16string& text) const override
    {
        return {static_cast<int>(text.size()) * kCharWidth, kHeight};
    }
};
