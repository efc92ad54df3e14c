#pragma once

#include <cmath>
#include <cstdint>
#include <limits>
#include "platform/Extended.h"

// Degrees become radians through 3.14 and the double nearest to 1/180, and
// radians become degrees through 180 and 1/3.14; a half turn therefore reads
// 180.0913 degrees. Intermediate results are long double (80-bit extended).
constexpr double kPi314 = 3.14;
constexpr double kOneOver180 = 0.005555555555555556;
constexpr double kOneOver314 = 0.3184713375796178;

// Degrees to the radian argument of a sine or cosine, rounded to a double.
inline double DegreesToRadians(platform::Extended degrees)
{
    return static_cast<double>(degrees * kPi314 * kOneOver180);
}

inline platform::Extended RadiansToDegrees(platform::Extended radians)
{
    return radians * 180 * kOneOver314;
}

// Truncation toward zero into the 32-bit range. Values beyond it saturate
// (a plain cast would be undefined); NaN becomes 0.
inline std::int32_t Trunc32(platform::Extended value)
{
    using std::isnan;
    if (isnan(value))
        return 0;
    constexpr platform::Extended lo = std::numeric_limits<std::int32_t>::min();
    constexpr platform::Extended hi = std::numeric_limits<std::int32_t>::max();
    if (value <= lo)
        return std::numeric_limits<std::int32_t>::min();
    if (value >= hi)
        return std::numeric_limits<std::int32_t>::max();
    return static_cast<std::int32_t>(value);
}

// The same value: equal and of the same sign, so that 0 and -0 differ and a
// NaN never is. For values kept to skip work that would give the same result.
inline bool SameValue(platform::Extended a, platform::Extended b)
{
    using std::signbit;
    return a == b && signbit(a) == signbit(b);
}
