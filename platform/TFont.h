#pragma once

#include <string>
#include <string_view>

#include "platform/TColor.h"

namespace platform {

// The font families the program asks for by name (Debian's fonts-liberation).
inline constexpr std::u16string_view kSansFamily = u"Liberation Sans";
inline constexpr std::u16string_view kSerifFamily = u"Liberation Serif";

// The canvas font: an 8-point sans-serif face in the window-text colour.
struct TFont {
    std::u16string Name{kSansFamily};
    int Size = 8;  // points
    TColor Color = clWindowText;
};

}  // namespace platform
