#pragma once

#include "platform/TColor.h"

// The program only ever uses the solid brush.
struct TBrush {
    TColor Color = clWhite;
};
