// Checks platform::SoftExtended against reference cases that x87 computed
// (tests/platform/extended_cases.cpp writes them at build time on the build
// machine), on a platform without x87 such as WebAssembly, where the cases
// come embedded in the test at /extended_cases.txt.

#include "platform/ExtendedDecimal.h"
#include "platform/SoftExtended.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <map>
#include <sstream>
#include <string>

using platform::SoftExtended;

namespace {

// Takes two hex fields, sign with exponent, then significand: "3fff 8000000000000000" is 1.0. The
// stream goes back to decimal afterwards because masks, precisions and exponents on the same line
// are read as decimal.
SoftExtended Read(std::istream& in)
{
    unsigned signExponent = 0;
    unsigned long long significand = 0;
    in >> std::hex >> signExponent >> significand >> std::dec;
    return SoftExtended::FromBits(static_cast<std::uint16_t>(signExponent), significand);
}

// Compares bit patterns rather than values, so +0 and -0 differ. Two NaNs match whatever their
// sign or payload.
bool Same(SoftExtended a, SoftExtended b)
{
    if (a.IsNaN() || b.IsNaN()) {
        return a.IsNaN() && b.IsNaN();
    }
    return a.SignExponent() == b.SignExponent() && a.Significand() == b.Significand();
}

// The first word of the line picks the check and the layout of the remaining fields. An unknown
// kind returns false and so counts as a failure.
bool CheckLine(const std::string& line)
{
    std::istringstream in(line);
    std::string kind;
    in >> kind;
    if (kind == "B") {
        char op;
        in >> op;
        // Separate statements fix the order of the reads, which matters for a - b and a / b.
        const SoftExtended a = Read(in);
        const SoftExtended b = Read(in);
        const SoftExtended want = Read(in);
        const SoftExtended got = op == '+' ? a + b : op == '-' ? a - b : op == '*' ? a * b : a / b;
        return Same(got, want);
    }
    if (kind == "C") {
        const SoftExtended a = Read(in);
        const SoftExtended b = Read(in);
        int mask = 0;
        in >> mask;
        // One bit per comparison, == lowest and >= highest. For 1 and 2 the bits of !=, < and <=
        // give 2 + 4 + 8 = 14; equal values give 1 + 8 + 32 = 41.
        const int got = (a == b) | (a != b) << 1 | (a < b) << 2 | (a <= b) << 3 | (a > b) << 4 | (a >= b) << 5;
        return got == mask;
    }
    if (kind == "U") {
        char op;
        in >> op;
        const SoftExtended a = Read(in);
        // Handled before the shared read below, since the expected value here is a decimal integer
        // and not a pair of hex fields.
        if (op == 'i') {
            long long want = 0;
            in >> want;
            return static_cast<long long>(a) == want;
        }
        const SoftExtended want = Read(in);
        switch (op) {
        case 's': return Same(sqrt(a), want);
        case 'f': return Same(floor(a), want);
        case 't': return Same(trunc(a), want);
        case 'n': return Same(nearbyint(a), want);
        // Widening back is exact, so a mismatch points to the rounding in the narrowing cast.
        case 'd': return Same(SoftExtended(static_cast<double>(a)), want);
        case 'g': return Same(SoftExtended(static_cast<float>(a)), want);
        default: return false;
        }
    }
    if (kind == "S") {
        const SoftExtended a = Read(in);
        int precision = 0;
        std::string digits;
        int exponent = 0;
        in >> precision >> digits >> exponent;
        const platform::DecimalDigits got = platform::ScientificDigits(a, precision);
        return got.digits == digits && got.exponent == exponent;
    }
    if (kind == "P") {
        int negative = 0;
        std::string digits;
        long long exponent10 = 0;
        in >> negative >> digits >> exponent10;
        const SoftExtended want = Read(in);
        int flags = 0;
        in >> flags;
        const platform::ParsedExtended got = platform::ParseDecimal(negative != 0, digits, exponent10);
        // Bit 0 of the flags is overflow, bit 1 underflow; a clear bit requires that the flag was
        // not raised.
        return Same(got.value, want) && got.overflow == ((flags & 1) != 0) && got.underflow == ((flags & 2) != 0);
    }
    return false;
}

}  // namespace

TEST(SoftExtended, AgreesWithX87OnTheReferenceCases)
{
    std::ifstream file("/extended_cases.txt");
    ASSERT_TRUE(file) << "the reference cases are not embedded";
    // Passes by the line's first letter; a kind that never passed reads as 0 in the final check.
    std::map<char, long long> passed;
    long long failed = 0;
    std::string line;
    while (std::getline(file, line)) {
        if (line.empty())
            continue;
        // Every failure is counted, but only the first ten are printed, each cut to 300
        // characters.
        if (CheckLine(line))
            ++passed[line[0]];
        else if (++failed <= 10)
            ADD_FAILURE() << line.substr(0, 300);
    }
    EXPECT_EQ(failed, 0);
    // Every kind of case is there: binary and unary operations, comparisons,
    // printed and parsed decimals.
    for (const char kind : {'B', 'U', 'C', 'S', 'P'})
        EXPECT_GT(passed[kind], 0) << kind;
}
