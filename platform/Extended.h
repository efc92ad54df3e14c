#pragma once

#include "platform/SoftExtended.h"

#include <cstring>
#include <limits>

namespace platform {

// True where long double is the x87 80-bit extended format.
inline constexpr bool kLongDoubleIsX87 =
    std::numeric_limits<long double>::digits == 64 && std::numeric_limits<long double>::max_exponent == 16384;

// The core's extended type: the hardware's long double where that is x87, the
// software equivalent elsewhere (and everywhere when the build defines
// CYLFLOW_SOFT_EXTENDED, so that the software type can be tested natively).
#if defined(CYLFLOW_SOFT_EXTENDED)
using Extended = SoftExtended;
#else
using Extended = std::conditional_t<kLongDoubleIsX87, long double, SoftExtended>;
#endif

// The same value in the software type; exact. For long double this exists only
// where it is x87.
inline SoftExtended ToSoft(SoftExtended v)
{
    return v;
}
template <typename L, std::enable_if_t<std::is_same_v<L, long double> && kLongDoubleIsX87, int> = 0>
inline SoftExtended ToSoft(L v)
{
    unsigned char bytes[sizeof(long double)];
    std::memcpy(bytes, &v, sizeof v);
    std::uint64_t significand;
    std::uint16_t signExponent;
    std::memcpy(&significand, bytes, 8);
    std::memcpy(&signExponent, bytes + 8, 2);
    return SoftExtended::FromBits(signExponent, significand);
}

// The software value as the type T (SoftExtended or x87 long double); exact.
template <typename T>
inline T FromSoft(SoftExtended v)
{
    if constexpr (std::is_same_v<T, SoftExtended>) {
        return v;
    } else {
        static_assert(std::is_same_v<T, long double> && kLongDoubleIsX87);
        unsigned char bytes[sizeof(long double)] = {};
        const std::uint64_t significand = v.Significand();
        const std::uint16_t signExponent = v.SignExponent();
        std::memcpy(bytes, &significand, 8);
        std::memcpy(bytes + 8, &signExponent, 2);
        long double r;
        std::memcpy(&r, bytes, sizeof r);
        return r;
    }
}

// The extended value with the given x87 fields (sign and biased exponent, the
// 64-bit significand): how a constant that the compiler would round from a
// long double literal on x87 is written once for every machine.
inline Extended ExtendedOf(std::uint16_t signExponent, std::uint64_t significand)
{
    return FromSoft<Extended>(SoftExtended::FromBits(signExponent, significand));
}

}  // namespace platform
