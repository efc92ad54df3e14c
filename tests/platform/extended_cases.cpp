// Writes reference cases for platform::SoftExtended computed by the hardware's
// x87 long double, glibc's strtold and libstdc++'s to_chars, one a line, for
// platforms without x87 (tests/platform/test_extended_cases.cpp reads them).
//
//   B op a b result            binary operation (+ - * /)
//   U op a result              unary operation (s sqrt, f floor, t trunc,
//                              n nearbyint, d to double, g to float, i to long long)
//   C a b mask                 the six comparisons == != < <= > >= as bits
//   S a fractionDigits digits exponent
//   P negative digits exponent10 result flags (1 overflow, 2 underflow)
//
// Extended values are written as sign-exponent and significand in hex.

#include "platform/Extended.h"
#include "platform/ExtendedDecimal.h"
#include "tests/platform/extended_generators.h"

#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <locale.h>
#include <string>

using namespace extended_test;
using platform::FromSoft;
using platform::ToSoft;

namespace {

// Opened by main before the first case is drawn; Put and Parse write through it.
std::FILE* out;

// The leading space separates the value from whatever precedes it on the line; the caller ends the
// line.
void Put(SoftExtended v)
{
    std::fprintf(out, " %x %llx", v.SignExponent(), static_cast<unsigned long long>(v.Significand()));
}

long double Native(SoftExtended v)
{
    return FromSoft<long double>(v);
}

// Gives exactly n digits, so leading zeros can occur and n = 0 gives an empty string.
std::string RandomDigits(Rng& rng, int n)
{
    std::string s(static_cast<std::size_t>(n), '0');
    for (char& c : s) {
        c = static_cast<char>('0' + rng() % 10);
    }
    return s;
}

// Reads the digits as a whole number scaled by the power of ten: "125" with exponent -2 becomes
// "125e-2", which is 1.25.
void Parse(bool negative, const std::string& digits, long long exponent10)
{
    static const locale_t c = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(0));
    const std::string text = (negative ? "-" : "") + digits + "e" + std::to_string(exponent10);
    // strtold sets errno only on failure, so an old ERANGE would otherwise mark this case as out
    // of range.
    errno = 0;
    const long double v = strtold_l(text.c_str(), nullptr, c);
    const bool range = errno == ERANGE;
    // ERANGE covers both ends of the range; an infinite result tells overflow from underflow.
    const int flags = range ? (std::isinf(v) ? 1 : 2) : 0;
    std::fprintf(out, "P %d %s %lld", negative ? 1 : 0, digits.c_str(), exponent10);
    Put(ToSoft(v));
    std::fprintf(out, " %d\n", flags);
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 2 || !(out = std::fopen(argv[1], "w"))) {
        std::fprintf(stderr, "usage: %s output-file\n", argv[0]);
        return 2;
    }
    // The seed is fixed and all draws share this engine, so an added or reordered draw changes
    // every case after it. Another compiler may evaluate arguments in a different order and so
    // write different cases.
    Rng rng(20261218);
    const char binary[] = "+-*/";
    for (const PairGenerator& pairs : PairGenerators()) {
        for (int i = 0; i < 1200; ++i) {
            const auto [a, b] = pairs.make(rng);
            // Cycles through the operators, giving each 300 of a generator's 1200 pairs.
            const char op = binary[i % 4];
            const long double x = Native(a);
            const long double y = Native(b);
            const long double r = op == '+' ? x + y : op == '-' ? x - y : op == '*' ? x * y : x / y;
            std::fprintf(out, "B %c", op);
            Put(a);
            Put(b);
            Put(ToSoft(r));
            std::fputc('\n', out);
        }
        for (int i = 0; i < 200; ++i) {
            const auto [a, b] = pairs.make(rng);
            const long double x = Native(a);
            const long double y = Native(b);
            // Bit 0 is == and bit 5 is >=. For 1 and 2 the mask is 2 + 4 + 8 = 14, for equal
            // numbers 1 + 8 + 32 = 41, and with a NaN only != holds, giving 2.
            const int mask = (x == y) | (x != y) << 1 | (x < y) << 2 | (x <= y) << 3 | (x > y) << 4 | (x >= y) << 5;
            std::fputs("C", out);
            Put(a);
            Put(b);
            std::fprintf(out, " %d\n", mask);
        }
    }
    std::vector<Generator> singles = SingleGenerators();
    // Magnitudes from 2^-3 to just under 2^67 cross 2^63, from where every value is an integer and
    // long long overflows.
    singles.push_back({"fractions", [](Rng& r) { return WithExponents(r, 16383 - 3, 16383 + 66); }});
    // From 2^-1100 to 2^-1000, conversion to double passes from zero through its subnormals to its
    // normal numbers.
    singles.push_back({"double edges", [](Rng& r) { return WithExponents(r, 16383 - 1100, 16383 - 1000); }});
    const char unary[] = "sftndgi";
    for (const Generator& g : singles) {
        for (int i = 0; i < 1400; ++i) {
            const SoftExtended a = g.make(rng);
            const long double x = Native(a);
            const char op = unary[i % 7];
            std::fprintf(out, "U %c", op);
            Put(a);
            switch (op) {
            case 's': Put(ToSoft(std::sqrt(x))); break;
            case 'f': Put(ToSoft(std::floor(x))); break;
            case 't': Put(ToSoft(std::trunc(x))); break;
            case 'n': Put(ToSoft(std::nearbyint(x))); break;
            case 'd': Put(ToSoft(static_cast<double>(x))); break;
            case 'g': Put(ToSoft(static_cast<float>(x))); break;
            case 'i': {
                // Converting a NaN or an out-of-range value is undefined in C++, so the minimum is
                // written instead. -2^63 itself is in range, 2^63 is not, and a NaN fails both
                // comparisons.
                const bool inRange = std::trunc(x) >= -0x1p63L && std::trunc(x) < 0x1p63L;
                std::fprintf(out, " %lld", inRange ? static_cast<long long>(x) : std::numeric_limits<long long>::min());
                break;
            }
            }
            std::fputc('\n', out);
        }
        for (int i = 0; i < 300; ++i) {
            // S lines have no sign field, so only magnitudes are printed.
            const SoftExtended a = fabs(g.make(rng));
            if (!isfinite(a)) {
                continue;
            }
            const int precision = i % 4 == 0 ? Uniform(rng, 0, 119) : Uniform(rng, 0, 24);
            char buffer[8000];
            const auto [end, error] =
                std::to_chars(buffer, buffer + sizeof buffer, Native(a), std::chars_format::scientific, precision);
            if (error != std::errc()) {
                return 1;
            }
            // to_chars writes no terminator, and atoi below needs one.
            std::string text(buffer, end);
            const auto e = text.find('e');
            std::string digits;
            // Dropping the point turns "1.25e-03" into digits 125, with exponent -3 read after the
            // 'e'.
            for (char c : text.substr(0, e)) {
                if (c != '.') {
                    digits += c;
                }
            }
            std::fputs("S", out);
            Put(a);
            std::fprintf(out, " %d %s %d\n", precision, digits.c_str(), std::atoi(text.c_str() + e + 1));
        }
    }
    for (int i = 0; i < 3000; ++i) {
        const int kind = i % 6;
        if (kind == 0) {
            Parse(rng() & 1, RandomDigits(rng, Uniform(rng, 1, 25)), Uniform(rng, -40, 40));
        } else if (kind == 1) {
            // Spans the whole decimal range, with overflow and underflow at its ends.
            Parse(false, RandomDigits(rng, Uniform(rng, 1, 30)), Uniform(rng, -5000, 4960));
        } else if (kind == 2) {
            // Far more digits than a 64-bit significand can hold.
            Parse(false, RandomDigits(rng, Uniform(rng, 100, 600)), Uniform(rng, -5400, 4200));
        } else if (kind == 3) {
            // Around the subnormal range, down to values that vanish.
            Parse(false, RandomDigits(rng, Uniform(rng, 1, 25)), Uniform(rng, -4980, -4920));
        } else if (kind == 4) {
            // The exponent offsets the added digits to keep the value near 1.19e4932, at the
            // overflow edge: 38 digits give 4895, 44 give 4889.
            std::string d = "11897314953572317650857593266280070162" + RandomDigits(rng, Uniform(rng, 0, 6));
            Parse(false, d, 4932 - static_cast<long long>(d.size()) + 1);
        } else {
            // Printed with 18 to 22 digits: values at, near and between neighbours.
            const SoftExtended a = fabs(Any(rng));
            // An infinity or NaN has no digits, so 1 takes its place and the line is still
            // written.
            const platform::DecimalDigits d =
                platform::ScientificDigits(isfinite(a) ? a : SoftExtended(1), Uniform(rng, 17, 21));
            // The exponent belongs to the first digit, while Parse scales the whole number: 18
            // digits with exponent 0 are passed with -17.
            Parse(false, d.digits, d.exponent - static_cast<long long>(d.digits.size()) + 1);
        }
    }
    // Closing flushes the buffered lines, so a write that fails here gives status 1.
    return std::fclose(out) == 0 ? 0 : 1;
}
