#pragma once

// Operand generators for the differential tests of platform::SoftExtended,
// shared by the native test and the generator of the WebAssembly cases. All of
// them give valid x87 encodings only (the integer bit agrees with the
// exponent), because x87 rejects the others as invalid operands.

#include "platform/SoftExtended.h"

#include <cstdint>
#include <functional>
#include <random>
#include <string>
#include <utility>
#include <vector>

namespace extended_test {

using platform::SoftExtended;
using Rng = std::mt19937_64;

inline SoftExtended Make(bool negative, int biased, std::uint64_t significand)
{
    if (biased <= 0) {
        return SoftExtended::FromBits(negative ? 0x8000 : 0, 0);
    }
    if (biased >= 0x7FFF) {
        return SoftExtended::Infinity(negative);
    }
    return SoftExtended::FromBits(static_cast<std::uint16_t>((negative ? 0x8000 : 0) | biased),
                                  significand | SoftExtended::kIntegerBit);
}

inline int Uniform(Rng& rng, int low, int high)
{
    return std::uniform_int_distribution<int>(low, high)(rng);
}

// A significand with random bits, or with long runs of ones or zeros that
// carries and ties like.
inline std::uint64_t RandomSignificand(Rng& rng)
{
    switch (rng() % 4) {
    case 0: {
        const int ones = Uniform(rng, 0, 63);
        return ~std::uint64_t{0} << ones;
    }
    case 1: {
        const int ones = Uniform(rng, 1, 64);
        return ones == 64 ? ~std::uint64_t{0} : (std::uint64_t{1} << ones) - 1;
    }
    default: return rng();
    }
}

inline SoftExtended Subnormal(Rng& rng)
{
    const int bits = Uniform(rng, 0, 63);
    std::uint64_t significand = RandomSignificand(rng) & ((std::uint64_t{1} << bits) - 1);
    if (rng() % 8 == 0) {
        significand = 1;
    }
    return SoftExtended::FromBits((rng() & 1) ? 0x8000 : 0, significand);
}

inline SoftExtended WithExponents(Rng& rng, int low, int high)
{
    return Make(rng() & 1, Uniform(rng, low, high), RandomSignificand(rng));
}

inline SoftExtended Corner(Rng& rng)
{
    using L = std::numeric_limits<SoftExtended>;
    static const SoftExtended values[] = {
        SoftExtended(0.0), SoftExtended(-0.0), L::infinity(),     -L::infinity(),     L::quiet_NaN(),
        SoftExtended(1),   SoftExtended(-1),   SoftExtended(0.5), L::min(),           L::max(),
        L::denorm_min(),   L::epsilon(),       -L::min(),         L::lowest(),        -L::denorm_min(),
        SoftExtended(2),   SoftExtended(3),    SoftExtended(1.5), SoftExtended(-2.5), SoftExtended(0.1),
    };
    return values[rng() % std::size(values)];
}

inline SoftExtended FromRandomDouble(Rng& rng)
{
    double d;
    do {
        d = std::bit_cast<double>(rng());
    } while (d != d);
    return SoftExtended(d);
}

inline SoftExtended RandomInteger(Rng& rng)
{
    const int bits = Uniform(rng, 0, 63);
    const auto v = static_cast<long long>(rng() >> (63 - bits) >> 1);
    return SoftExtended((rng() & 1) ? -v : v);
}

struct Generator {
    std::string name;
    std::function<SoftExtended(Rng&)> make;
};

// Single operands over the whole range and the interesting corners.
inline std::vector<Generator> SingleGenerators()
{
    return {
        {"wide", [](Rng& r) { return WithExponents(r, 1, 0x7FFE); }},
        {"narrow", [](Rng& r) { return WithExponents(r, 16383 - 70, 16383 + 70); }},
        {"doubles", FromRandomDouble},
        {"integers", RandomInteger},
        {"subnormal", Subnormal},
        {"small normal", [](Rng& r) { return WithExponents(r, 1, 70); }},
        {"near overflow", [](Rng& r) { return WithExponents(r, 0x7FFE - 70, 0x7FFE); }},
        {"corners", Corner},
    };
}

inline SoftExtended Any(Rng& rng)
{
    static const std::vector<Generator> generators = SingleGenerators();
    return generators[rng() % generators.size()].make(rng);
}

// The same number with its exponent moved by delta (kept in the normal range).
inline SoftExtended Shifted(SoftExtended v, int delta)
{
    int biased = v.BiasedExponent() + delta;
    if (biased < 1) {
        biased = 1;
    }
    if (biased > 0x7FFE) {
        biased = 0x7FFE;
    }
    return SoftExtended::FromBits(static_cast<std::uint16_t>((v.SignExponent() & 0x8000) | biased), v.Significand());
}

struct PairGenerator {
    std::string name;
    std::function<std::pair<SoftExtended, SoftExtended>(Rng&)> make;
};

inline SoftExtended Odd33(Rng& rng)
{
    // An odd integer of 32 or 33 bits: two of them multiply to a 64- or 65-bit
    // odd product, which is a tie in the second case.
    return SoftExtended(static_cast<long long>((rng() >> 31) | (std::uint64_t{1} << 32) | 1));
}

// Pairs for the binary operations: independent operands of each kind, and
// pairs built for the hard cases of each operation.
inline std::vector<PairGenerator> PairGenerators()
{
    std::vector<PairGenerator> pairs;
    for (const Generator& g : SingleGenerators()) {
        pairs.push_back({g.name, [make = g.make](Rng& r) { return std::pair{make(r), make(r)}; }});
    }
    pairs.push_back({"mixed kinds", [](Rng& r) { return std::pair{Any(r), Any(r)}; }});
    pairs.push_back({"exponent difference", [](Rng& r) {
                         const SoftExtended a = WithExponents(r, 200, 0x7FFE - 200);
                         const SoftExtended b =
                             Make(r() & 1, a.BiasedExponent() - Uniform(r, 0, 140), RandomSignificand(r));
                         return (r() & 1) ? std::pair{a, b} : std::pair{b, a};
                     }});
    pairs.push_back({"cancellation", [](Rng& r) {
                         const SoftExtended a = WithExponents(r, 1, 0x7FFE);
                         std::uint64_t s = a.Significand() ^ (r() >> Uniform(r, 1, 63));
                         SoftExtended b = Make(!a.Negative(), a.BiasedExponent() - Uniform(r, 0, 1), s);
                         return std::pair{a, b};
                     }});
    pairs.push_back({"half ulp away", [](Rng& r) {
                         // b is an odd multiple of half of a's last place: an exact tie
                         // or just beside one.
                         const SoftExtended a = WithExponents(r, 100, 0x7FFE - 100);
                         const int k = Uniform(r, 0, 3);
                         const std::uint64_t s =
                             k == 0 ? 0 : (std::uint64_t{1} << 63) | (r() & ((std::uint64_t{1} << 2) - 1));
                         const SoftExtended b = Make(r() & 1, a.BiasedExponent() - 64 - k, s);
                         return std::pair{a, b};
                     }});
    pairs.push_back(
        {"product ties", [](Rng& r) {
             return std::pair{Shifted(Odd33(r), Uniform(r, -40, 40)), Shifted(Odd33(r), Uniform(r, -40, 40))};
         }});
    pairs.push_back({"subnormal results", [](Rng& r) {
                         const int ea = Uniform(r, 1, 16383);
                         const int eb = 16383 + 16383 - ea - Uniform(r, 16300, 16460);
                         const SoftExtended a = Make(r() & 1, ea, RandomSignificand(r));
                         SoftExtended b = Make(r() & 1, eb, RandomSignificand(r));
                         if (r() & 1) {
                             // For the quotient: b's reciprocal exponent.
                             b = Make(b.Negative(), 2 * 16383 - eb, b.Significand());
                         }
                         return std::pair{a, b};
                     }});
    pairs.push_back(
        {"overflow edge", [](Rng& r) {
             const int ea = Uniform(r, 16383, 0x7FFE);
             const int eb = 0x7FFE - ea + 16383 + Uniform(r, -3, 2);
             return std::pair{Make(r() & 1, ea, RandomSignificand(r)), Make(r() & 1, eb, RandomSignificand(r))};
         }});
    pairs.push_back({"subnormal sums", [](Rng& r) {
                         const SoftExtended a = (r() & 1) ? Subnormal(r) : WithExponents(r, 1, 3);
                         const SoftExtended b = (r() & 1) ? Subnormal(r) : WithExponents(r, 1, 3);
                         return std::pair{a, b};
                     }});
    pairs.push_back({"equal operands", [](Rng& r) {
                         const SoftExtended a = Any(r);
                         return std::pair{a, (r() & 1) ? a : -a};
                     }});
    return pairs;
}

}  // namespace extended_test
