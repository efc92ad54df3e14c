#pragma once

#include "platform/Extended.h"
#include "platform/SoftExtended.h"

#include <string>
#include <string_view>

namespace platform {

// Decimal digits d0 d1 d2 ... standing for d0.d1d2... x 10^exponent.
struct DecimalDigits {
    std::string digits;
    int exponent = 0;
};

// The value rounded to fractionDigits + 1 significant decimal digits, to
// nearest with ties to even on the exact binary value: what std::to_chars
// gives with std::chars_format::scientific and that precision for x87's long
// double. Zero gives all zeros with exponent 0. The sign is ignored; the value
// must be finite and fractionDigits must not be negative.
DecimalDigits ScientificDigits(SoftExtended value, int fractionDigits);

// All the significant digits of the exact value (every finite binary value has
// a finite decimal expansion), without trailing zeros; "0" for zero.
DecimalDigits ExactDecimal(SoftExtended value);

// What a decimal number became in the extended format.
struct ParsedExtended {
    SoftExtended value;
    // The number is beyond the largest finite value after rounding; value is
    // then infinity (strtold's ERANGE with HUGE_VALL).
    bool overflow = false;
    // The number is nonzero, tiny (below the smallest normal after rounding
    // with an unbounded exponent) and inexact; value is its nearest subnormal
    // or zero (strtold's ERANGE for small numbers).
    bool underflow = false;
};

// The number (-1 if negative) x (the integer written by the decimal digits
// '0'-'9' in digits, which may be empty or have leading zeros) x 10^exponent10,
// rounded into the extended format exactly as glibc's strtold does on x86-64:
// to nearest with ties to even, except that in the binade just below the
// smallest normal, [2^-16383, 2^-16382), glibc ignores the 65th significant bit
// when it rounds to the subnormal (see Finish in the .cpp), and so does this.
// Any exponent10 is fine; any other character in digits is a precondition
// violation and reads as if it were a digit.
ParsedExtended ParseDecimal(bool negative, std::string_view digits, long long exponent10);

template <typename T, std::enable_if_t<std::is_same_v<T, long double> && kLongDoubleIsX87, int> = 0>
inline DecimalDigits ScientificDigits(T value, int fractionDigits)
{
    return ScientificDigits(ToSoft(value), fractionDigits);
}

template <typename T, std::enable_if_t<std::is_same_v<T, long double> && kLongDoubleIsX87, int> = 0>
inline DecimalDigits ExactDecimal(T value)
{
    return ExactDecimal(ToSoft(value));
}

}  // namespace platform
