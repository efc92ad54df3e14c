// Differential tests of platform::SoftExtended against the hardware's x87
// long double: every result must agree bit for bit (any NaN agrees with any
// NaN, since NaN payloads are outside the contract).

#include "platform/Extended.h"
#include "tests/platform/extended_generators.h"

#include <gtest/gtest.h>

#include <cfenv>
#include <cmath>
#include <cstdio>
#include <sstream>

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

std::string Describe(SoftExtended v)
{
    char text[96];
    std::snprintf(text, sizeof text, "%04x:%016llx (%.21Lg)", v.SignExponent(),
                  static_cast<unsigned long long>(v.Significand()), Native(v));
    return text;
}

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
        if (!agree && ++failures <= 5) {
            first << what() << "\n";
        }
    }
    void Expect(const std::string& name) const
    {
        EXPECT_EQ(failures, 0) << name << ": " << failures << " of " << cases << " disagree; first:\n" << first.str();
        EXPECT_GT(cases, 0) << name;
    }
};

constexpr int kPairsPerGenerator = 60000;

struct BinaryOperation {
    const char* name;
    SoftExtended (*soft)(SoftExtended, SoftExtended);
    long double (*native)(long double, long double);
};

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
    Rng rng(20261218);
    for (const BinaryOperation& op : kBinaryOperations) {
        const bool compound = op.name[1] == '=';
        for (const PairGenerator& pairs : PairGenerators()) {
            Tally tally;
            const int count = compound ? kPairsPerGenerator / 20 : kPairsPerGenerator;
            for (int i = 0; i < count; ++i) {
                const auto [a, b] = pairs.make(rng);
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

TEST(SoftExtended, ComparisonsAgreeWithX87)
{
    Rng rng(7);
    for (const PairGenerator& pairs : PairGenerators()) {
        Tally tally;
        for (int i = 0; i < kPairsPerGenerator / 4; ++i) {
            auto [a, b] = pairs.make(rng);
            if (rng() % 4 == 0) {
                b = a;
            }
            const long double x = Native(a);
            const long double y = Native(b);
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
                              const long long n = static_cast<long long>(r() >> Uniform(r, 1, 63));
                              return SoftExtended(n) + SoftExtended((r() & 1) ? 0.5 : -0.5);
                          }});
    generators.push_back({"fractions", [](Rng& r) { return WithExponents(r, 16383 - 3, 16383 + 66); }});
    generators.push_back({"double edges", [](Rng& r) {
                              const int centre = (r() & 1) ? 16383 + 1024 : 16383 - 1022;
                              return WithExponents(r, centre - 60, centre + 2);
                          }});
    generators.push_back({"float edges", [](Rng& r) {
                              const int centre = (r() & 1) ? 16383 + 128 : 16383 - 126;
                              return WithExponents(r, centre - 30, centre + 2);
                          }});
    generators.push_back({"double ties", [](Rng& r) {
                              // Bit 10 set and the bits below it clear, or nearly.
                              const SoftExtended v = WithExponents(r, 16383 - 1100, 16383 + 1030);
                              const std::uint64_t s =
                                  (v.Significand() & ~std::uint64_t{0x7FF}) | 0x400 | (r() % 3 == 0);
                              return SoftExtended::FromBits(v.SignExponent(), s);
                          }});
    return generators;
}

TEST(SoftExtended, UnaryOperationsAgreeWithX87)
{
    Rng rng(11);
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
    Rng rng(13);
    for (const Generator& g : UnaryGenerators()) {
        Tally tally;
        for (int i = 0; i < kPairsPerGenerator / 4; ++i) {
            const SoftExtended a = g.make(rng);
            const double d = static_cast<double>(a);
            const float f = static_cast<float>(a);
            const double nd = static_cast<double>(Native(a));
            const float nf = static_cast<float>(Native(a));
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
    const long double high = static_cast<long double>(std::numeric_limits<I>::max());
    const bool inRange = std::trunc(x) >= low && std::trunc(x) <= high;
    const I want = inRange ? static_cast<I>(x) : std::numeric_limits<I>::min();
    tally.Check(got == want, [&] {
        return std::string(std::string("truncating ") + Describe(a) + " gives " + std::to_string(got) + " instead of " +
                           std::to_string(want));
    });
}

TEST(SoftExtended, TruncationToIntegersAgreesWithX87InRange)
{
    Rng rng(17);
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
    Rng rng(19);
    Tally tally;
    for (int i = 0; i < 200000; ++i) {
        const std::uint64_t bits = rng() >> (rng() % 64);
        const auto s = static_cast<long long>(rng());
        const double d = std::bit_cast<double>(rng());
        const float f = std::bit_cast<float>(static_cast<std::uint32_t>(rng()));
        const int n = static_cast<int>(rng());
        tally.Check(SameValue(SoftExtended(bits), ToSoft(static_cast<long double>(bits))),
                    [&] { return std::string("from " + std::to_string(bits)); });
        tally.Check(SameValue(SoftExtended(s), ToSoft(static_cast<long double>(s))),
                    [&] { return std::string("from " + std::to_string(s)); });
        const long long shorter = s >> (rng() % 64);
        tally.Check(SameValue(SoftExtended(shorter), ToSoft(static_cast<long double>(shorter))),
                    [&] { return std::string("from " + std::to_string(shorter)); });
        tally.Check(SameValue(SoftExtended(d), ToSoft(static_cast<long double>(d))),
                    [&] { return std::string("from a double"); });
        tally.Check(SameValue(SoftExtended(f), ToSoft(static_cast<long double>(f))),
                    [&] { return std::string("from a float"); });
        tally.Check(SameValue(SoftExtended(n), ToSoft(static_cast<long double>(n))),
                    [&] { return std::string("from " + std::to_string(n)); });
        tally.Check(SameValue(SoftExtended(static_cast<unsigned>(n)),
                              ToSoft(static_cast<long double>(static_cast<unsigned>(n)))),
                    [&] { return std::string("from unsigned " + std::to_string(n)); });
        tally.Check(
            SameValue(SoftExtended(static_cast<long>(s)), ToSoft(static_cast<long double>(static_cast<long>(s)))),
            [&] { return std::string("from long " + std::to_string(s)); });
    }
    tally.Expect("construction");
}

TEST(SoftExtended, MixedOperandsGoThroughTheConstructor)
{
    Rng rng(23);
    Tally tally;
    for (int i = 0; i < 100000; ++i) {
        const SoftExtended a = WithExponents(rng, 16383 - 80, 16383 + 80);
        const double d = std::bit_cast<double>((rng() & 0x800FFFFFFFFFFFFFULL) | ((1003 + rng() % 41) << 52));
        const int n = static_cast<int>(rng() % 2001) - 1000;
        const long double x = Native(a);
        tally.Check(SameValue(a * d, ToSoft(x * d)) && SameValue(d - a, ToSoft(d - x)) &&
                        SameValue(a + n, ToSoft(x + n)) && SameValue(n / a, ToSoft(n / x)) && (a < d) == (x < d) &&
                        (n == a) == (n == x),
                    [&] { return std::string("mixed with " + Describe(a)); });
    }
    tally.Expect("mixed operands");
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
    Rng rng(29);
    Tally tally;
    for (int i = 0; i < 100000; ++i) {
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
    EXPECT_TRUE((std::is_same_v<platform::Extended, SoftExtended>));
#else
    EXPECT_TRUE((std::is_same_v<platform::Extended, long double>));
#endif
}

}  // namespace
