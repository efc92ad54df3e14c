#pragma once

namespace platform {

// A rectangle of pixels: the columns [left, left + width) and the rows
// [top, top + height). XEnd and YEnd are one past its last column and row;
// it holds no pixel when either side is 0 or less.
struct Rect {
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;

    int XEnd() const { return left + width; }
    int YEnd() const { return top + height; }
    bool Empty() const { return width <= 0 || height <= 0; }
    bool operator==(const Rect&) const = default;
};

}  // namespace platform
