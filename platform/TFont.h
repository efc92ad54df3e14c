#pragma once

#include <QString>

#include "platform/TColor.h"

namespace platform {

// The font families the program asks for by name (Debian's fonts-liberation).
inline const QString kSansFamily = QStringLiteral("Liberation Sans");
inline const QString kSerifFamily = QStringLiteral("Liberation Serif");

// The canvas font: an 8-point sans-serif face in the window-text colour.
struct TFont {
    QString Name = kSansFamily;
    int Size = 8;  // points
    TColor Color = clWindowText;
};

}  // namespace platform
