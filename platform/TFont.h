#pragma once

#include <QString>

#include "platform/TColor.h"

// The canvas font: an 8-point sans-serif face in the window-text colour.
struct TFont {
    QString Name = QStringLiteral("Liberation Sans");
    int Size = 8;  // points
    TColor Color = clWindowText;
};
