#include "platform/LineSteps.h"

#include <algorithm>
#include <cstdlib>

namespace platform {

namespace {
using i64 = std::int64_t;
using i128 = __int128;
}  // namespace

i128 FloorDiv(i128 a, i128 b)  // b > 0
{
    i128 q = a / b;
    if (a % b != 0 && a < 0)
        --q;
    return q;
}

i128 CeilDiv(i128 a, i128 b)  // b > 0
{
    return -FloorDiv(-a, b);
}

LineWalk Walk(i64 x0, i64 y0, i64 dx, i64 dy)
{
    const bool xMajor = std::llabs(dx) >= std::llabs(dy);
    const i64 dMajor = xMajor ? dx : dy;
    const i64 dMinor = xMajor ? dy : dx;
    return {xMajor,           xMajor ? x0 : y0,    xMajor ? y0 : x0,     dMajor < 0 ? -1 : 1,
            dMinor < 0 ? -1 : 1, std::llabs(dMajor), std::llabs(dMinor)};
}

bool VisibleSteps(const LineWalk& w, i64 before, i64 after, i64 majorSize, i64 minorSize, i64& first, i64& last)
{
    // A line pixel p matters when its stamp [p - before, p + after] meets
    // [0, size - 1].
    const i64 majorLo = -after, majorHi = majorSize - 1 + before;
    const i64 minorLo = -after, minorHi = minorSize - 1 + before;
    const i64 major1 = w.major0 + w.majorSign * w.n;
    const i64 minor1 = w.minor0 + w.minorSign * w.m;
    // Wholly beyond one edge: nothing to paint, and no arithmetic to do.
    if ((w.major0 < majorLo && major1 < majorLo) || (w.major0 > majorHi && major1 > majorHi) ||
        (w.minor0 < minorLo && minor1 < minorLo) || (w.minor0 > minorHi && minor1 > minorHi))
        return false;

    i128 kLo = 0;
    i128 kHi = w.n - 1;
    if (w.majorSign > 0) {
        kLo = std::max<i128>(kLo, majorLo - w.major0);
        kHi = std::min<i128>(kHi, majorHi - w.major0);
    } else {
        kLo = std::max<i128>(kLo, w.major0 - majorHi);
        kHi = std::min<i128>(kHi, w.major0 - majorLo);
    }
    // The minor offset must lie in [offLo, offHi].
    const i128 offLo = w.minorSign > 0 ? i128(minorLo) - w.minor0 : i128(w.minor0) - minorHi;
    const i128 offHi = w.minorSign > 0 ? i128(minorHi) - w.minor0 : i128(w.minor0) - minorLo;
    if (offHi < 0)
        return false;
    if (offLo > 0) {
        if (w.m == 0)
            return false;
        // offset(k) >= t  <=>  2km >= n(2t - 1)
        kLo = std::max(kLo, CeilDiv(i128(w.n) * (2 * offLo - 1), 2 * i128(w.m)));
    }
    if (w.m != 0) {
        // offset(k) <= t  <=>  2km < n(2t + 1)
        kHi = std::min(kHi, CeilDiv(i128(w.n) * (2 * offHi + 1), 2 * i128(w.m)) - 1);
    }
    if (kLo > kHi)
        return false;
    first = static_cast<i64>(kLo);
    last = static_cast<i64>(kHi);
    return true;
}

}  // namespace platform
