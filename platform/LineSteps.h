#pragma once

#include <cstdint>

namespace platform {

// The pixels of a line of the canvas, in exact integer arithmetic, for every
// reader that must paint or mark exactly the pixels LineTo paints.
//
// A line from (x0, y0) by (dx, dy), not (0, 0), is walked along its major
// axis: step k (0 <= k < n) is the pixel (major0 + majorSign k,
// minor0 + minorSign offset(k)), where offset(k) is km/n rounded half up.
struct LineWalk {
    bool xMajor;
    std::int64_t major0, minor0, majorSign, minorSign, n, m;
};

LineWalk Walk(std::int64_t x0, std::int64_t y0, std::int64_t dx, std::int64_t dy);

// The steps whose stamps, reaching `before` and `after` a pixel across the
// line, meet a bitmap of majorSize by minorSize pixels: [first, last], so
// that a line of any length costs what its visible part costs. False when no
// step does.
bool VisibleSteps(const LineWalk& w, std::int64_t before, std::int64_t after, std::int64_t majorSize,
                  std::int64_t minorSize, std::int64_t& first, std::int64_t& last);

__int128 FloorDiv(__int128 a, __int128 b);  // b > 0
__int128 CeilDiv(__int128 a, __int128 b);   // b > 0

}  // namespace platform
