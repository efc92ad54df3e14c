#pragma once

#include <string>

#include "platform/TColor.h"

namespace platform {

// The font families the program asks for by name (Debian's fonts-liberation).
inline const std::u16string kSansFamily = u"Liberation Sans";
inline const std::u16string kSerifFamily = u"Liberation Serif";

// The canvas font: an 8-point sans-serif face in the window-text colour.
struct TFont {
    std::u16string Name = kSansFamily;
    int Size = 8;  // points
    TColor Color = clWindowText;
};

}  // namespace platform
