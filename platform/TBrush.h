#pragma once

#include "platform/TColor.h"

namespace platform {

// The program only ever uses the solid brush.
struct TBrush {
    TColor Color = clWhite;
};

}  // namespace platform
