// Differential tests of platform::SoftExtended against the hardware's x87
// long double: every result must agree bit for bit (any NaN agrees with any
// NaN, since NaN payloads are outside the contract).

#include "platform/Extended.h"
#include "tests/platform/extended_generators.h"

#include "platform/ExtendedDecimal.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <clocale>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <locale.h>
#include <sstream>

// The soft type is held to x87 results, so any other long double would give a reference with
// different rounding; the build stops instead.
static_assert(platform::kLongDoubleIsX87, "the reference is the hardware's x87 long double");

namespace {

using platform::FromSoft;
using platform::SoftExtended;
using platform::ToSoft;
using namespace extended_test;

long double Native(SoftExtended v)
{
    return FromSoft<long double>(v);
}

// Shows the bits in hexadecimal and then up to 21 significant digits, enough to tell any two x87
// values apart: 1 gives "3fff:8000000000000000 (1)".
std::string Describe(SoftExtended v)
{
    char text[96];
    std::snprintf(text, sizeof text, "%04x:%016llx (%.21Lg)", v.SignExponent(),
                  static_cast<unsigned long long>(v.Significand()), Native(v));
    return text;
}

// Compares bits because == would not do: it takes -0 for +0 and rejects a pair of NaNs.
bool SameValue(SoftExtended a, SoftExtended b)
{
    if (a.IsNaN() || b.IsNaN()) {
        return a.IsNaN() && b.IsNaN();
    }
    return a.SignExponent() == b.SignExponent() && a.Significand() == b.Significand();
}

// Counts the disagreements and keeps the first few for the message.
struct Tally {
    long long cases = 0;
    long long failures = 0;
    std::ostringstream first;

    // The message is made only for a disagreement.
    template <typename Message>
    void Check(bool agree, Message&& what)
    {
        ++cases;
        // The count goes up only on a disagreement, as && stops early otherwise; the sixth and
        // later ones are counted but not described.
        if (!agree && ++failures <= 5) {
            first << what() << "\n";
        }
    }
    void Expect(const std::string& name) const
    {
        EXPECT_EQ(failures, 0) << name << ": " << failures << " of " << cases << " disagree; first:\n" << first.str();
        // A tally that saw no case fails, so a loop that skipped all its operands cannot pass.
        EXPECT_GT(cases, 0) << name;
    }
};

// CYLFLOW_EXTENDED_SCALE multiplies the number of cases and CYLFLOW_EXTENDED_SEED
// changes the random operands, for longer runs by hand; ctest runs the default.
int Scale()
{
    // Read once, on the first call. atoi gives 0 for text that is not a number, and max raises
    // that and negative values to 1.
    static const int scale = [] {
        const char* text = std::getenv("CYLFLOW_EXTENDED_SCALE");
        return text ? std::max(1, std::atoi(text)) : 1;
    }();
    return scale;
}

Rng Seeded(std::uint64_t seed)
{
    const char* text = std::getenv("CYLFLOW_EXTENDED_SEED");
    // A fixed seed per test makes each run repeatable. With the variable set to 2, the test seeded
    // with 7 uses 7 + 2 * 1000003 = 2000013.
    return Rng(seed + (text ? std::strtoull(text, nullptr, 10) * 1000003 : 0));
}

// Set during program start, so the environment has to hold the scale before the tests are
// launched.
const int kPairsPerGenerator = 60000 * Scale();

struct BinaryOperation {
    const char* name;
    SoftExtended (*soft)(SoftExtended, SoftExtended);
    long double (*native)(long double, long double);
};

// The compound forms take their operands by value, so += and /= change a copy and return it,
// leaving the caller's operands intact for the failure message.
const BinaryOperation kBinaryOperations[] = {
    {"+", [](SoftExtended a, SoftExtended b) { return a + b; }, [](long double a, long double b) { return a + b; }},
    {"-", [](SoftExtended a, SoftExtended b) { return a - b; }, [](long double a, long double b) { return a - b; }},
    {"*", [](SoftExtended a, SoftExtended b) { return a * b; }, [](long double a, long double b) { return a * b; }},
    {"/", [](SoftExtended a, SoftExtended b) { return a / b; }, [](long double a, long double b) { return a / b; }},
    {"+=", [](SoftExtended a, SoftExtended b) { return a += b; }, [](long double a, long double b) { return a += b; }},
    {"/=", [](SoftExtended a, SoftExtended b) { return a /= b; }, [](long double a, long double b) { return a /= b; }},
};

TEST(SoftExtended, ArithmeticAgreesWithX87)
{
    // One random stream runs through all operations and generators, so inserting either changes
    // the operands of those that follow.
    Rng rng = Seeded(20261218);
    for (const BinaryOperation& op : kBinaryOperations) {
        // For a one-character name, index 1 is the terminating null, so the look-up stays inside
        // the string.
        const bool compound = op.name[1] == '=';
        for (const PairGenerator& pairs : PairGenerators()) {
            Tally tally;
            const int count = compound ? kPairsPerGenerator / 20 : kPairsPerGenerator;
            for (int i = 0; i < count; ++i) {
                // Plain variables, not a structured binding: lambdas below capture them.
                const auto operands = pairs.make(rng);
                const SoftExtended a = operands.first;
                const SoftExtended b = operands.second;
                const SoftExtended got = op.soft(a, b);
                const SoftExtended want = ToSoft(op.native(Native(a), Native(b)));
                tally.Check(SameValue(got, want), [&] {
                    return Describe(a) + " " + op.name + " " + Describe(b) + " = " + Describe(want) + ", got " +
                        Describe(got);
                });
            }
            tally.Expect(std::string(op.name) + " on " + pairs.name);
        }
    }
}

// Cases that once went wrong elsewhere or sit exactly on a rounding boundary.
struct NamedCase {
    const char* what;
    long double a;
    char op;
    long double b;
};

// The ulp of 1 is 2^-63. Adding 2^-64 to 1 therefore ties and falls back to 1, while 1 + 2^-63,
// whose last bit is set, ties up to 1 + 2^-62. 18446744073709551615 is 2^64 - 1, a significand
// with all 64 bits set.
const NamedCase kNamedCases[] = {
    {"a large exponent difference that Boost's cpp_bin_float misrounds", 9950409603473212455936.0L, '+',
     -439.8317540065941102511715L},
    {"1 + half an ulp, a tie to even down", 1.0L, '+', 0x1p-64L},
    {"an odd neighbour of 1 + half an ulp, a tie to even up", 1.0L + 0x1p-63L, '+', 0x1p-64L},
    {"the largest plus itself overflows", std::numeric_limits<long double>::max(), '+',
     std::numeric_limits<long double>::max()},
    {"half the smallest normal is subnormal", std::numeric_limits<long double>::min(), '*', 0.5L},
    {"half the smallest subnormal ties to zero", std::numeric_limits<long double>::denorm_min(), '/', 2.0L},
    {"three halves of the smallest subnormal ties to two", 3 * std::numeric_limits<long double>::denorm_min(), '/',
     2.0L},
    {"one third", 1.0L, '/', 3.0L},
    {"cancellation to zero is +0", 0.1L, '-', 0.1L},
    {"the largest odd significand squared", 18446744073709551615.0L, '*', 18446744073709551615.0L},
};

TEST(SoftExtended, NamedCasesAgreeWithX87)
{
    for (const NamedCase& c : kNamedCases) {
        const SoftExtended a = ToSoft(c.a);
        const SoftExtended b = ToSoft(c.b);
        // Any character other than '+', '*' and '/' means subtraction, here and in the reference
        // below; a new operator has to be added to both.
        const SoftExtended got = c.op == '+' ? a + b : c.op == '*' ? a * b : c.op == '/' ? a / b : a - b;
        const long double want = c.op == '+' ? c.a + c.b
            : c.op == '*'                    ? c.a * c.b
            : c.op == '/'                    ? c.a / c.b
                                             : c.a - c.b;
        EXPECT_TRUE(SameValue(got, ToSoft(want)))
            << c.what << ": " << Describe(ToSoft(want)) << ", got " << Describe(got);
    }
}

TEST(SoftExtended, ConstantEvaluationGivesTheSameResults)
{
    // The square root takes another path in constant evaluation.
    constexpr SoftExtended kRoots[] = {sqrt(SoftExtended(2)), sqrt(SoftExtended(3) / 7),
                                       sqrt(SoftExtended(1e300) * 1e300),
                                       sqrt(std::numeric_limits<SoftExtended>::denorm_min() * 3)};
    const long double natives[] = {std::sqrt(2.0L), std::sqrt(3.0L / 7),
                                   std::sqrt(static_cast<long double>(1e300) * 1e300),
                                   std::sqrt(std::numeric_limits<long double>::denorm_min() * 3)};
    // The constexpr table forces evaluation by the compiler, so a step not allowed there stops the
    // build and a wrong value fails here.
    for (std::size_t i = 0; i < std::size(kRoots); ++i) {
        EXPECT_TRUE(SameValue(kRoots[i], ToSoft(natives[i]))) << i << ": " << Describe(kRoots[i]);
    }
    // Both sums start from the same two doubles, so rounding of the literals cannot set them
    // apart.
    constexpr SoftExtended kSum = SoftExtended(9950409603473212455936.0) + SoftExtended(-439.8317540065941);
    EXPECT_TRUE(SameValue(kSum, ToSoft(static_cast<long double>(9950409603473212455936.0) + -439.8317540065941)));
}

TEST(SoftExtended, ComparisonsAgreeWithX87)
{
    Rng rng = Seeded(7);
    for (const PairGenerator& pairs : PairGenerators()) {
        Tally tally;
        for (int i = 0; i < kPairsPerGenerator / 4; ++i) {
            const auto operands = pairs.make(rng);
            const SoftExtended a = operands.first;
            SoftExtended b = operands.second;
            // Independent operands are rarely equal. Copying about one in four brings out the
            // equal case, and a NaN copied this way must still compare unequal to itself.
            if (rng() % 4 == 0) {
                b = a;
            }
            const long double x = Native(a);
            const long double y = Native(b);
            // All six operators are needed: with a NaN only != holds, so >= cannot be inferred
            // from the opposite of <.
            const bool agree = (a == b) == (x == y) && (a != b) == (x != y) && (a < b) == (x < y) &&
                (a <= b) == (x <= y) && (a > b) == (x > y) && (a >= b) == (x >= y);
            tally.Check(agree, [&] { return std::string("comparing " + Describe(a) + " with " + Describe(b)); });
        }
        tally.Expect("comparisons on " + pairs.name);
    }
}

struct UnaryOperation {
    const char* name;
    SoftExtended (*soft)(SoftExtended);
    long double (*native)(long double);
};

// The plain square root also meets negative operands, where a NaN is due; the one of |a| keeps
// numbers inside the domain. Widening back from double or float is exact, so those two rows show
// the rounding of the narrowing alone.
const UnaryOperation kUnaryOperations[] = {
    {"sqrt", [](SoftExtended a) { return sqrt(a); }, [](long double a) { return std::sqrt(a); }},
    {"sqrt of |a|", [](SoftExtended a) { return sqrt(fabs(a)); },
     [](long double a) { return std::sqrt(std::fabs(a)); }},
    {"floor", [](SoftExtended a) { return floor(a); }, [](long double a) { return std::floor(a); }},
    {"trunc", [](SoftExtended a) { return trunc(a); }, [](long double a) { return std::trunc(a); }},
    {"nearbyint", [](SoftExtended a) { return nearbyint(a); }, [](long double a) { return std::nearbyint(a); }},
    {"negation", [](SoftExtended a) { return -a; }, [](long double a) { return -a; }},
    {"fabs", [](SoftExtended a) { return fabs(a); }, [](long double a) { return std::fabs(a); }},
    {"through double", [](SoftExtended a) { return SoftExtended(static_cast<double>(a)); },
     [](long double a) { return static_cast<long double>(static_cast<double>(a)); }},
    {"through float", [](SoftExtended a) { return SoftExtended(static_cast<float>(a)); },
     [](long double a) { return static_cast<long double>(static_cast<float>(a)); }},
};

// Operands for the unary operations: the single generators, and values near
// integers and halves for the roundings to integers.
std::vector<Generator> UnaryGenerators()
{
    std::vector<Generator> generators = SingleGenerators();
    generators.push_back({"halves", [](Rng& r) {
                              // n has at most 63 bits, so n and the half together fit the 64-bit
                              // significand and the sum is exact. For n = 2 it gives 2.5 or 1.5,
                              // both of which round to 2 under ties to even.
                              const long long n = static_cast<long long>(r() >> Uniform(r, 1, 63));
                              return SoftExtended(n) + SoftExtended((r() & 1) ? 0.5 : -0.5);
                          }});
    // 16383 is the exponent bias, so these values run from about 2^-3 up past 2^63, from where on
    // a value has no fraction bits left.
    generators.push_back({"fractions", [](Rng& r) { return WithExponents(r, 16383 - 3, 16383 + 66); }});
    generators.push_back({"double edges", [](Rng& r) {
                              // A double overflows at 2^1024 and turns subnormal below 2^-1022.
                              // Going 60 below the lower centre passes its smallest subnormal,
                              // 2^-1074, so results that vanish are covered too.
                              const int centre = (r() & 1) ? 16383 + 1024 : 16383 - 1022;
                              return WithExponents(r, centre - 60, centre + 2);
                          }});
    generators.push_back({"float edges", [](Rng& r) {
                              // The same for float, with 2^128 and 2^-126; the smallest subnormal
                              // there is 2^-149, within the 30 steps.
                              const int centre = (r() & 1) ? 16383 + 128 : 16383 - 126;
                              return WithExponents(r, centre - 30, centre + 2);
                          }});
    generators.push_back({"double ties", [](Rng& r) {
                              // Bit 10 set and the bits below it clear, or nearly.
                              const SoftExtended v = WithExponents(r, 16383 - 1100, 16383 + 1030);
                              // Narrowing from 64 to 53 bits drops the low 11, the mask 0x7FF.
                              // 0x400 alone is exactly half a unit and must tie to even; in about
                              // one case of three bit 0 is also set, which must round away from
                              // zero.
                              const std::uint64_t s =
                                  (v.Significand() & ~std::uint64_t{0x7FF}) | 0x400 | (r() % 3 == 0);
                              return SoftExtended::FromBits(v.SignExponent(), s);
                          }});
    return generators;
}

TEST(SoftExtended, UnaryOperationsAgreeWithX87)
{
    Rng rng = Seeded(11);
    for (const UnaryOperation& op : kUnaryOperations) {
        for (const Generator& g : UnaryGenerators()) {
            Tally tally;
            for (int i = 0; i < kPairsPerGenerator / 4; ++i) {
                const SoftExtended a = g.make(rng);
                const SoftExtended got = op.soft(a);
                const SoftExtended want = ToSoft(op.native(Native(a)));
                tally.Check(SameValue(got, want), [&] {
                    return std::string(std::string(op.name) + "(" + Describe(a) + ") = " + Describe(want) + ", got " +
                                       Describe(got));
                });
            }
            tally.Expect(std::string(op.name) + " on " + g.name);
        }
    }
}

TEST(SoftExtended, ConversionsToDoubleAndFloatAreBitExact)
{
    Rng rng = Seeded(13);
    for (const Generator& g : UnaryGenerators()) {
        Tally tally;
        for (int i = 0; i < kPairsPerGenerator / 4; ++i) {
            const SoftExtended a = g.make(rng);
            const double d = static_cast<double>(a);
            const float f = static_cast<float>(a);
            const double nd = static_cast<double>(Native(a));
            const float nf = static_cast<float>(Native(a));
            // Bits are compared so that the sign of a zero counts; d != d picks out a NaN, whose
            // bits may differ.
            const bool agree =
                (d != d && nd != nd) || std::bit_cast<std::uint64_t>(d) == std::bit_cast<std::uint64_t>(nd);
            const bool agreeFloat =
                (f != f && nf != nf) || std::bit_cast<std::uint32_t>(f) == std::bit_cast<std::uint32_t>(nf);
            tally.Check(agree && agreeFloat, [&] { return std::string("narrowing " + Describe(a)); });
        }
        tally.Expect("narrowing on " + g.name);
    }
}

template <typename I>
void CheckTruncation(Rng& rng, const Generator& g, Tally& tally)
{
    const SoftExtended a = g.make(rng);
    const long double x = Native(a);
    const I got = static_cast<I>(a);
    // In range, x87 truncates; outside, the documented result stands.
    const long double low = static_cast<long double>(std::numeric_limits<I>::min());
    // A 64-bit significand holds 2^64 - 1 exactly. In double it would round up to 2^64 and let an
    // operand outside the range pass as inside.
    const long double high = static_cast<long double>(std::numeric_limits<I>::max());
    // Truncating first puts -0.5 in range for an unsigned type, with result 0. A NaN fails both
    // comparisons and counts as outside.
    const bool inRange = std::trunc(x) >= low && std::trunc(x) <= high;
    // The native cast is undefined outside the range, so it is evaluated only inside; otherwise
    // the lowest value is expected, INT_MIN for int and 0 for unsigned.
    const I want = inRange ? static_cast<I>(x) : std::numeric_limits<I>::min();
    tally.Check(got == want, [&] {
        return std::string(std::string("truncating ") + Describe(a) + " gives " + std::to_string(got) + " instead of " +
                           std::to_string(want));
    });
}

TEST(SoftExtended, TruncationToIntegersAgreesWithX87InRange)
{
    Rng rng = Seeded(17);
    for (const Generator& g : UnaryGenerators()) {
        Tally tally;
        for (int i = 0; i < kPairsPerGenerator / 8; ++i) {
            CheckTruncation<long long>(rng, g, tally);
            CheckTruncation<int>(rng, g, tally);
            CheckTruncation<unsigned>(rng, g, tally);
            CheckTruncation<unsigned long long>(rng, g, tally);
        }
        tally.Expect("truncation on " + g.name);
    }
}

TEST(SoftExtended, ConstructionIsExactWhereX87IsExact)
{
    Rng rng = Seeded(19);
    Tally tally;
    for (int i = 0; i < 200000 * Scale(); ++i) {
        // The random shift makes numbers of all lengths; without it nearly all would have their
        // top bits in use.
        const std::uint64_t bits = rng() >> (rng() % 64);
        const auto s = static_cast<long long>(rng());
        // Any 64 bits are a double, so infinities, NaNs and subnormals can turn up as well.
        const double d = std::bit_cast<double>(rng());
        const float f = std::bit_cast<float>(static_cast<std::uint32_t>(rng()));
        const int n = static_cast<int>(rng());
        tally.Check(SameValue(SoftExtended(bits), ToSoft(static_cast<long double>(bits))),
                    [&] { return std::string("from " + std::to_string(bits)); });
        tally.Check(SameValue(SoftExtended(s), ToSoft(static_cast<long double>(s))),
                    [&] { return std::string("from " + std::to_string(s)); });
        // The shift keeps the sign, so short negative numbers are covered too.
        const long long shorter = s >> (rng() % 64);
        tally.Check(SameValue(SoftExtended(shorter), ToSoft(static_cast<long double>(shorter))),
                    [&] { return std::string("from " + std::to_string(shorter)); });
        tally.Check(SameValue(SoftExtended(d), ToSoft(static_cast<long double>(d))),
                    [&] { return std::string("from a double"); });
        tally.Check(SameValue(SoftExtended(f), ToSoft(static_cast<long double>(f))),
                    [&] { return std::string("from a float"); });
        tally.Check(SameValue(SoftExtended(n), ToSoft(static_cast<long double>(n))),
                    [&] { return std::string("from " + std::to_string(n)); });
        // The same bits read as unsigned: for n = -1 the value must be 4294967295, with no sign
        // carried over.
        tally.Check(SameValue(SoftExtended(static_cast<unsigned>(n)),
                              ToSoft(static_cast<long double>(static_cast<unsigned>(n)))),
                    [&] { return std::string("from unsigned " + std::to_string(n)); });
        // long and long long are distinct types even at equal width, so each may select a
        // different constructor.
        tally.Check(
            SameValue(SoftExtended(static_cast<long>(s)), ToSoft(static_cast<long double>(static_cast<long>(s)))),
            [&] { return std::string("from long " + std::to_string(s)); });
        // 128-bit integers have more bits than the significand: they round.
        const auto wide = static_cast<__int128>((static_cast<unsigned __int128>(rng()) << 64) | rng()) >> (rng() % 128);
        tally.Check(SameValue(SoftExtended(wide), ToSoft(static_cast<long double>(wide))),
                    [&] { return std::string("from a 128-bit integer"); });
    }
    tally.Expect("construction");
}

TEST(SoftExtended, MixedOperandsGoThroughTheConstructor)
{
    Rng rng = Seeded(23);
    Tally tally;
    for (int i = 0; i < 100000 * Scale(); ++i) {
        const SoftExtended a = WithExponents(rng, 16383 - 80, 16383 + 80);
        // The mask keeps the sign and the 52 fraction bits, and the exponent field becomes 1003 to
        // 1043. With the bias 1023 that is 2^-20 to 2^20, so d is never zero, infinite or NaN.
        const double d = std::bit_cast<double>((rng() & 0x800FFFFFFFFFFFFFULL) | ((1003 + rng() % 41) << 52));
        const int n = static_cast<int>(rng() % 2001) - 1000;
        const long double x = Native(a);
        // The plain number stands on either side of the operator, since order matters for - and /
        // and each side needs its own conversion.
        tally.Check(SameValue(a * d, ToSoft(x * d)) && SameValue(d - a, ToSoft(d - x)) &&
                        SameValue(a + n, ToSoft(x + n)) && SameValue(n / a, ToSoft(n / x)) && (a < d) == (x < d) &&
                        (n == a) == (n == x),
                    [&] { return std::string("mixed with " + Describe(a)); });
    }
    tally.Expect("mixed operands");
}

// The long division that the division rests on, against the compiler's
// 128-bit division, for divisors of every length.
TEST(SoftExtended, WideDivisionAgreesWithTheCompilers)
{
    Rng random = Seeded(42);
    for (int i = 0; i < 200000 * Scale(); ++i) {
        const int bits = 1 + static_cast<int>(random() % 64);
        std::uint64_t d = random() >> (64 - bits);
        // Setting the top bit gives a divisor of exactly that length and rules out zero: for 3
        // bits d is 4 to 7.
        d |= std::uint64_t{1} << (bits - 1);
        // The high half must stay below d, or the quotient would need more than 64 bits. d - 1 in
        // every third round gives the largest quotients.
        const std::uint64_t hi = i % 3 == 0 ? d - 1 : random() % d;
        const std::uint64_t lo = i % 5 == 0 ? ~std::uint64_t{0} : random();
        const unsigned __int128 n = (static_cast<unsigned __int128>(hi) << 64) | lo;
        const auto [q, r] = platform::SoftExtended::DivideWide(hi, lo, d);
        ASSERT_EQ(q, static_cast<std::uint64_t>(n / d)) << hi << " " << lo << " " << d;
        ASSERT_EQ(r, static_cast<std::uint64_t>(n % d)) << hi << " " << lo << " " << d;
    }
}

TEST(SoftExtended, LimitsAreThoseOfX87)
{
    using S = std::numeric_limits<SoftExtended>;
    using N = std::numeric_limits<long double>;
    EXPECT_TRUE(SameValue(S::max(), ToSoft(N::max())));
    EXPECT_TRUE(SameValue(S::min(), ToSoft(N::min())));
    EXPECT_TRUE(SameValue(S::lowest(), ToSoft(N::lowest())));
    EXPECT_TRUE(SameValue(S::epsilon(), ToSoft(N::epsilon())));
    EXPECT_TRUE(SameValue(S::round_error(), ToSoft(N::round_error())));
    EXPECT_TRUE(SameValue(S::denorm_min(), ToSoft(N::denorm_min())));
    EXPECT_TRUE(SameValue(S::infinity(), ToSoft(N::infinity())));
    EXPECT_TRUE(isnan(S::quiet_NaN()));
    EXPECT_TRUE(isnan(S::signaling_NaN()));
    EXPECT_EQ(S::digits, N::digits);
    EXPECT_EQ(S::digits10, N::digits10);
    EXPECT_EQ(S::max_digits10, N::max_digits10);
    EXPECT_EQ(S::min_exponent, N::min_exponent);
    EXPECT_EQ(S::max_exponent, N::max_exponent);
    EXPECT_EQ(S::min_exponent10, N::min_exponent10);
    EXPECT_EQ(S::max_exponent10, N::max_exponent10);
    EXPECT_EQ(S::is_iec559, N::is_iec559);
    EXPECT_EQ(S::has_denorm, N::has_denorm);
    EXPECT_EQ(S::tinyness_before, N::tinyness_before);
}

TEST(SoftExtended, ClassificationAgreesWithX87)
{
    Rng rng = Seeded(29);
    Tally tally;
    for (int i = 0; i < 100000 * Scale(); ++i) {
        const SoftExtended a = Any(rng);
        const long double x = Native(a);
        tally.Check(isnan(a) == std::isnan(x) && isinf(a) == std::isinf(x) && isfinite(a) == std::isfinite(x) &&
                        signbit(a) == std::signbit(x),
                    [&] { return std::string("classifying " + Describe(a)); });
    }
    tally.Expect("classification");
}

TEST(SoftExtended, ExtendedIsTheHardwareTypeUnlessAskedOtherwise)
{
#if defined(CYLFLOW_SOFT_EXTENDED)
    // The extra parentheses keep the comma between the template arguments from splitting the macro
    // argument.
    EXPECT_TRUE((std::is_same_v<platform::Extended, SoftExtended>));
#else
    EXPECT_TRUE((std::is_same_v<platform::Extended, long double>));
#endif
}

}  // namespace

// The decimal conversions against libstdc++'s to_chars and glibc's strtold in
// the C locale.

namespace {

using platform::DecimalDigits;
using platform::ParsedExtended;

// to_chars's scientific text as digits and exponent.
DecimalDigits NativeScientific(long double v, int fractionDigits)
{
    // The text needs one digit, the point, fractionDigits more and a short exponent, so to_chars
    // does not run out of room.
    std::vector<char> buffer(static_cast<std::size_t>(fractionDigits) + 5000);
    const auto [end, error] =
        std::to_chars(buffer.data(), buffer.data() + buffer.size(), v, std::chars_format::scientific, fractionDigits);
    EXPECT_EQ(error, std::errc());
    const std::string text(buffer.data(), end);
    const auto e = text.find('e');
    DecimalDigits r;
    // The point is skipped: 1.25e-03 becomes the digits "125" with exponent -3, the exponent of
    // the first digit.
    for (char c : text.substr(0, e)) {
        if (c >= '0' && c <= '9') {
            r.digits += c;
        }
    }
    r.exponent = std::stoi(text.substr(e + 1));
    return r;
}

std::string Show(const DecimalDigits& d)
{
    return d.digits + "e" + std::to_string(d.exponent);
}

// Positive finite values for printing, and the digits asked of them.
std::vector<Generator> PrintedGenerators()
{
    std::vector<Generator> generators = SingleGenerators();
    generators.push_back({"short fractions", [](Rng& r) {
                              // Few exact decimal digits, so that the rounding meets ties.
                              return SoftExtended(static_cast<long long>(r() % 100000)) /
                                  SoftExtended(static_cast<long long>(1) << Uniform(r, 0, 12));
                          }});
    generators.push_back({"powers of ten", [](Rng& r) {
                              SoftExtended v = 1;
                              // 10^27 is the last power of ten that a 64-bit significand holds
                              // exactly, as 5^27 has 63 bits, so the loop does not round.
                              const int n = Uniform(r, 0, 27);
                              for (int i = 0; i < n; ++i) {
                                  v *= 10;
                              }
                              return (r() & 1) ? v : v + SoftExtended::FromBits(0x3FFF - 64, SoftExtended::kIntegerBit);
                          }});
    return generators;
}

TEST(ExtendedDecimal, ScientificDigitsAgreeWithToChars)
{
    Rng rng = Seeded(31);
    for (const Generator& g : PrintedGenerators()) {
        Tally tally;
        for (int i = 0; i < 2500 * Scale(); ++i) {
            const SoftExtended a = fabs(g.make(rng));
            if (!isfinite(a)) {
                continue;
            }
            const int precision = (i % 4 == 0) ? Uniform(rng, 0, 119) : Uniform(rng, 0, 24);
            const DecimalDigits got = platform::ScientificDigits(a, precision);
            const DecimalDigits want = NativeScientific(Native(a), precision);
            tally.Check(got.digits == want.digits && got.exponent == want.exponent, [&] {
                return Describe(a) + " to " + std::to_string(precision) + " digits: " + Show(want) + ", got " +
                    Show(got);
            });
        }
        tally.Expect("scientific digits on " + g.name);
    }
}

TEST(ExtendedDecimal, ExactDecimalIsTheWholeExpansion)
{
    Rng rng = Seeded(37);
    for (const Generator& g : SingleGenerators()) {
        Tally tally;
        // Few cases, since the expansion of a very small value runs to thousands of digits.
        for (int i = 0; i < 60 * Scale(); ++i) {
            const SoftExtended a = fabs(g.make(rng));
            if (!isfinite(a) || a == 0) {
                continue;
            }
            const DecimalDigits got = platform::ExactDecimal(a);
            // Printing more digits than the expansion has only adds zeros.
            DecimalDigits want = NativeScientific(Native(a), static_cast<int>(got.digits.size()) + 2);
            // Asking for size + 2 digits after the first gives three more than got has. For 0.375
            // got is "375" with exponent -1 and want "375000".
            const bool agree = want.digits == got.digits + "000" && want.exponent == got.exponent;
            tally.Check(agree, [&] { return Describe(a) + ": " + Show(want) + ", got " + Show(got); });
        }
        tally.Expect("exact decimal on " + g.name);
    }
}

// A decimal number: digits x 10^exponent10, exponent10 being that of the last digit.
struct Decimal {
    std::string digits;
    long long exponent10 = 0;
};

Decimal FromExact(const DecimalDigits& d)
{
    // The exponent moves from the first digit to the last: "375" with exponent -1 becomes 375 *
    // 10^-3.
    return {d.digits, d.exponent - static_cast<long long>(d.digits.size()) + 1};
}

Decimal Sum(Decimal a, Decimal b)
{
    // Appending zeros brings both numbers to the lower exponent without changing them. 95 + 0.7
    // becomes 950 + 7 in units of 10^-1.
    const long long low = std::min(a.exponent10, b.exponent10);
    a.digits.append(static_cast<std::size_t>(a.exponent10 - low), '0');
    b.digits.append(static_cast<std::size_t>(b.exponent10 - low), '0');
    // The extra leading column takes the last carry, so none is lost; the result may begin with
    // zeros.
    const std::size_t n = std::max(a.digits.size(), b.digits.size()) + 1;
    a.digits.insert(0, n - a.digits.size(), '0');
    b.digits.insert(0, n - b.digits.size(), '0');
    int carry = 0;
    for (std::size_t i = n; i-- > 0;) {
        const int s = (a.digits[i] - '0') + (b.digits[i] - '0') + carry;
        a.digits[i] = static_cast<char>('0' + s % 10);
        carry = s / 10;
    }
    return {a.digits, low};
}

// x / 2 as 5x / 10.
Decimal Half(Decimal a)
{
    // Five times a number has at most one digit more. 7 gives 35 with the exponent one lower, 3.5,
    // and 1 gives 05, 0.5.
    std::string out(a.digits.size() + 1, '0');
    int carry = 0;
    for (std::size_t i = a.digits.size(); i-- > 0;) {
        const int p = (a.digits[i] - '0') * 5 + carry;
        out[i + 1] = static_cast<char>('0' + p % 10);
        carry = p / 10;
    }
    out[0] = static_cast<char>('0' + carry);
    return {out, a.exponent10 - 1};
}

// The next larger magnitude in the format (infinity after the largest).
SoftExtended Next(SoftExtended a)
{
    // With all 64 bits set, adding one would wrap to zero, so the step goes to the next exponent
    // with only the integer bit set.
    if (a.Significand() == ~std::uint64_t{0}) {
        return SoftExtended::FromBits(static_cast<std::uint16_t>(a.SignExponent() + 1), SoftExtended::kIntegerBit);
    }
    const std::uint64_t s = a.Significand() + 1;
    // The step from the largest subnormal sets the integer bit, and the value becomes the smallest
    // normal one with biased exponent 1. Exponents 0 and 1 share the same scale, so the spacing
    // does not change.
    const int biased = a.BiasedExponent() == 0 && (s & SoftExtended::kIntegerBit) ? 1 : a.BiasedExponent();
    return SoftExtended::FromBits(static_cast<std::uint16_t>((a.SignExponent() & 0x8000) | biased), s);
}

// The number is digits * 10^exponent10 with the sign apart. Empty digits stand for zero.
struct ParseCase {
    bool negative;
    std::string digits;
    long long exponent10;
};

locale_t CLocale()
{
    // Made once and kept, so that a decimal comma in the process's locale cannot affect the
    // reference.
    static const locale_t c = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(0));
    return c;
}

void CheckParse(const ParseCase& c, Tally& tally)
{
    // strtold needs at least one digit, so empty digits are written as "0" for it, while
    // ParseDecimal gets them as they are.
    const std::string text =
        (c.negative ? "-" : "") + (c.digits.empty() ? std::string("0") : c.digits) + "e" + std::to_string(c.exponent10);
    // strtold sets errno only on an error and leaves an old value otherwise, so it is cleared
    // first and read before any other call can change it.
    errno = 0;
    const long double native = strtold_l(text.c_str(), nullptr, CLocale());
    const bool range = errno == ERANGE;
    const ParsedExtended got = platform::ParseDecimal(c.negative, c.digits, c.exponent10);
    const SoftExtended want = ToSoft(native);
    // ERANGE covers both ends, so the infinite result tells overflow from underflow. The flags
    // must match as well as the value.
    tally.Check(SameValue(got.value, want) && range == (got.overflow || got.underflow) &&
                    got.overflow == (range && std::isinf(native)),
                [&] {
                    // Midpoints can have thousands of digits; the two ends are enough to recognise
                    // the case.
                    return (text.size() > 200 ? text.substr(0, 100) + "..." + text.substr(text.size() - 100) : text) +
                        ": " + Describe(want) + (range ? " ERANGE" : "") + ", got " + Describe(got.value) +
                        (got.overflow ? " overflow" : "") + (got.underflow ? " underflow" : "");
                });
}

std::string RandomDigits(Rng& rng, std::size_t n)
{
    std::string s(n, '0');
    for (char& c : s) {
        c = static_cast<char>('0' + rng() % 10);
    }
    return s;
}

struct ParseGenerator {
    std::string name;
    std::function<ParseCase(Rng&)> make;
    // Midpoints far from 1 have thousands of digits: fewer of those.
    int count = 1500;
};

// Ties and their neighbours: the exact midpoint between a value and the next,
// a little above it and a little below it.
ParseCase NearMidpoint(Rng& rng, SoftExtended a)
{
    // No value of the format lies on the midpoint, so it is worked out in exact decimal digits.
    Decimal m = Half(Sum(FromExact(platform::ExactDecimal(a)), FromExact(platform::ExactDecimal(Next(a)))));
    switch (rng() % 3) {
    case 0: {
        // Zeros and a 1 after the digits go just above; the exponent drops by their count to keep
        // the old digits in place. 25 * 10^-1 with "001" becomes 25001 * 10^-4, 2.5001.
        const std::string above = std::string(static_cast<std::size_t>(Uniform(rng, 0, 30)), '0') + "1";
        m.digits += above;
        m.exponent10 -= static_cast<long long>(above.size());
        break;
    }
    case 1: {
        // The midpoint's last digit is 5: 4 followed by nines lies just below.
        const auto last = m.digits.find_last_not_of('0');
        const long long zeros = static_cast<long long>(m.digits.size() - 1 - last);
        // Trailing zeros go first, so the last digit is at least 1 and can lose one without a
        // borrow. 250 * 10^-2 becomes 25 * 10^-1, then 24 followed by two nines, 2499 * 10^-3.
        m.digits.resize(last + 1);
        m.exponent10 += zeros;
        m.digits.back() = static_cast<char>(m.digits.back() - 1);
        const int nines = Uniform(rng, 1, 30);
        m.digits += std::string(static_cast<std::size_t>(nines), '9');
        m.exponent10 -= nines;
        break;
    }
    default: break;
    }
    return {static_cast<bool>(rng() & 1), m.digits, m.exponent10};
}

std::vector<ParseGenerator> ParseGenerators()
{
    return {
        {"short",
         [](Rng& r) {
             // Leading zeros now and then, as in "0.00123".
             return ParseCase{static_cast<bool>(r() & 1),
                              std::string(static_cast<std::size_t>(Uniform(r, 0, 3) / 2 * Uniform(r, 1, 5)), '0') +
                                  RandomDigits(r, static_cast<std::size_t>(Uniform(r, 1, 25))),
                              Uniform(r, -40, 40)};
         }},
        {"whole range",
         [](Rng& r) {
             return ParseCase{false, RandomDigits(r, static_cast<std::size_t>(Uniform(r, 1, 30))),
                              Uniform(r, -5000, 4960)};
         }},
        {"long",
         [](Rng& r) {
             return ParseCase{false, RandomDigits(r, static_cast<std::size_t>(Uniform(r, 100, 800))),
                              Uniform(r, -5600, 4200)};
         }},
        {"overflow edge",
         [](Rng& r) {
             std::string d = (r() & 1) ? "118973149535723176" : "11897314953572317650857593266280070162";
             d += RandomDigits(r, static_cast<std::size_t>(Uniform(r, 0, 6)));
             // The exponent puts the first digit at 10^4932 whatever the length: 18 digits give
             // 4932 - 18 + 1 = 4915.
             return ParseCase{false, d, 4932 - static_cast<long long>(d.size()) + 1};
         }},
        {"underflow edge",
         [](Rng& r) {
             // The smallest subnormal is about 3.6e-4951, so the short strings here may vanish or
             // become subnormal, and long ones reach the normal values.
             return ParseCase{false, RandomDigits(r, static_cast<std::size_t>(Uniform(r, 1, 25))),
                              Uniform(r, -4980, -4920)};
         }},
        {"far exponents",
         [](Rng& r) {
             // An exponent of 10^12 exceeds 32 bits and reaches far past the format; digits that
             // are empty or all zero must still give zero.
             const long long e = (r() & 1) ? 1000000000000LL : -1000000000000LL;
             return ParseCase{false, RandomDigits(r, static_cast<std::size_t>(Uniform(r, 0, 5))),
                              e + Uniform(r, -5, 5)};
         }},
        {"near midpoints", [](Rng& r) { return NearMidpoint(r, fabs(WithExponents(r, 16383 - 70, 16383 + 70))); }},
        {"midpoints anywhere", [](Rng& r) { return NearMidpoint(r, fabs(WithExponents(r, 1, 0x7FFE))); }, 40},
        {"subnormal midpoints",
         [](Rng& r) {
             // Zero as a start gives the midpoint 2^-16446 below the smallest subnormal 2^-16445,
             // a tie that goes to zero.
             const SoftExtended a = (r() % 4 == 0) ? SoftExtended(0) : fabs(Subnormal(r));
             return NearMidpoint(r, a);
         },
         40},
        {"smallest normal",
         [](Rng& r) {
             const SoftExtended minimum = std::numeric_limits<SoftExtended>::min();
             const SoftExtended below = SoftExtended::FromBits(0, ~SoftExtended::kIntegerBit);
             const SoftExtended edges[] = {minimum, below, Next(minimum),
                                           SoftExtended::FromBits(0, ~SoftExtended::kIntegerBit - 1)};
             return NearMidpoint(r, edges[r() % std::size(edges)]);
         },
         40},
        {"exact subnormals",
         [](Rng& r) {
             // Exact, so no underflow is reported although the value is tiny.
             const DecimalDigits d = platform::ExactDecimal(fabs(Subnormal(r)));
             return ParseCase{false, d.digits, d.exponent - static_cast<long long>(d.digits.size()) + 1};
         },
         40},
        {"65th bit below the smallest normal",
         [](Rng& r) {
             // (K + f) * 2^-16446 for a 64-bit K: glibc drops the 65th bit f = 1/2
             // there before rounding to the subnormal, and so must ParseDecimal.
             const SoftExtended a =
                 SoftExtended::FromBits(0, (r() | (std::uint64_t{1} << 62)) & ~SoftExtended::kIntegerBit);
             Decimal x = FromExact(platform::ExactDecimal(a));
             // K is twice the significand of a; taking the midpoint to the next value adds one, so
             // both even and odd K occur.
             if (r() & 1) {
                 x = Half(Sum(x, FromExact(platform::ExactDecimal(Next(a)))));
             }
             // denorm_min is 2^-16445, so a quarter of it is 2^-16447, the weight of f = 1/2.
             const Decimal quarter =
                 Half(Half(FromExact(platform::ExactDecimal(std::numeric_limits<SoftExtended>::denorm_min()))));
             // Four kinds: K alone, K with the 65th bit, that and a little more, and K with a
             // little more only.
             const auto kind = r() % 4;
             if (kind == 1 || kind == 2) {
                 x = Sum(x, quarter);
             }
             if (kind >= 2) {
                 // A little more.
                 x.digits += "0001";
                 x.exponent10 -= 4;
             }
             return ParseCase{false, x.digits, x.exponent10};
         },
         40},
        {"largest finite",
         [](Rng& r) {
             const SoftExtended top = std::numeric_limits<SoftExtended>::max();
             const SoftExtended below = SoftExtended::FromBits(0x7FFE, ~std::uint64_t{0} - 1);
             return NearMidpoint(r, (r() & 1) ? top : below);
         },
         40},
        {"printed values",
         [](Rng& r) {
             // NaN and infinity have no digits to parse, so 1 is used instead. 15 to 22 digits
             // after the first lie around the 21 significant digits that identify an x87 value.
             const SoftExtended a = fabs(Any(r));
             const DecimalDigits d = platform::ScientificDigits(isfinite(a) ? a : SoftExtended(1), Uniform(r, 15, 22));
             return ParseCase{false, d.digits, d.exponent - static_cast<long long>(d.digits.size()) + 1};
         }},
        {"zeros",
         [](Rng& r) {
             // Zero digits with any exponent must keep the sign and raise no flag, an empty string
             // included.
             return ParseCase{static_cast<bool>(r() & 1), std::string(static_cast<std::size_t>(Uniform(r, 0, 5)), '0'),
                              Uniform(r, -6000, 6000)};
         }},
    };
}

TEST(ExtendedDecimal, ParseDecimalAgreesWithStrtold)
{
    Rng rng = Seeded(41);
    for (const ParseGenerator& g : ParseGenerators()) {
        Tally tally;
        for (int i = 0; i < g.count * Scale(); ++i) {
            CheckParse(g.make(rng), tally);
        }
        tally.Expect("parsing " + g.name);
    }
}

TEST(ExtendedDecimal, ParseDecimalKeepsDigitsBeyondThousands)
{
    Rng rng = Seeded(43);
    Tally tally;
    for (int i = 0; i < 30 * Scale(); ++i) {
        // A midpoint written with thousands of digits, and the same with more
        // digits after it: the far digits decide the rounding.
        ParseCase c = NearMidpoint(rng, fabs(Subnormal(rng)));
        CheckParse(c, tally);
        // When c is the exact midpoint, the appended 1 turns the tie into a number just above it,
        // however far away the 1 stands; a reader that stopped after a fixed number of digits
        // would still see a tie.
        const std::string after = std::string(static_cast<std::size_t>(Uniform(rng, 1, 15000)), '0') + "1";
        c.digits += after;
        c.exponent10 -= static_cast<long long>(after.size());
        CheckParse(c, tally);
    }
    tally.Expect("long midpoints");
}

}  // namespace

namespace {

TEST(ExtendedDecimal, TakesTheHardwareTypeToo)
{
    const long double third = 1.0L / 3;
    // The long double goes in directly, without ToSoft, to reach the interface for the hardware
    // type.
    const DecimalDigits fromNative = platform::ScientificDigits(third, 30);
    const DecimalDigits want = NativeScientific(third, 30);
    EXPECT_EQ(fromNative.digits, want.digits);
    EXPECT_EQ(fromNative.exponent, want.exponent);
    EXPECT_EQ(platform::ExactDecimal(third).digits, platform::ExactDecimal(ToSoft(third)).digits);
    // 24 digits with exponent -24 put the point right before the first one, the same number as the
    // text given to strtold_l.
    const ParsedExtended parsed = platform::ParseDecimal(false, "333333333333333333333333", -24);
    EXPECT_EQ(FromSoft<long double>(parsed.value), strtold_l("0.333333333333333333333333", nullptr, CLocale()));
}

}  // namespace
