/*
 * Holds a canvas's line settings; a dotted line's gaps take the brush colour.
 */
#pragma once

#include "platform/TColor.h"

namespace platform {

enum class PenStyle { Solid, Dot };

struct TPen {
    TColor Color = clBlack;
    int Width = 1;
    PenStyle Style = PenStyle::Solid;
};

}  // namespace platform
