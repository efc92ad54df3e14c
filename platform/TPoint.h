#pragma once

namespace platform {

// A point of a canvas, as its pen position.
struct TPoint {
    int x = 0;
    int y = 0;
    bool operator==(const TPoint&) const = default;
};

}  // namespace platform
