#pragma once

#include <string>
#include <vector>

#include "platform/GlyphText.h"

namespace web {

// The characters of the table: printable ASCII, the Russian alphabet and the
// signs that the interface's texts use.
std::u16string BakedCharacters();

// The glyphs, kernings and bits of the canvas's face as the desktop's text
// painter draws them, measured anew.
struct BakedFace {
    platform::GlyphFace face;
    std::vector<platform::Glyph> glyphs;
    std::vector<platform::Kerning> kernings;
    std::vector<std::uint8_t> bits;
};
BakedFace BakeFace();

// The source file of the table, as web/GlyphTable.cpp holds it.
std::string BakedGlyphSource();

}  // namespace web
