/*
 * Does 80-bit floating-point arithmetic with integers alone, apart from a square root estimate
 * taken in double at run time. A finite value is its significand times 2^(e - 16446), with e the
 * effective exponent. Each arithmetic operation settles NaNs, infinities and zeros first, then
 * forms a 128-bit integer result, notes whether anything nonzero was lost below it, and hands both
 * to RoundPack. Conversions from 64-bit integers and doubles are exact and skip that step. The
 * numeric_limits specialization at the end describes the same format to generic code.
 */
#pragma once

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <type_traits>

namespace platform {

// std::bit_cast, which emscripten's libc++ lacks.
template <typename To, typename From>
constexpr To BitCast(const From& from) noexcept
{
    static_assert(sizeof(To) == sizeof(From));
    return __builtin_bit_cast(To, from);
}

// The x87 80-bit extended format in software: a sign, a 15-bit biased exponent
// and a 64-bit significand whose integer bit is explicit, laid out as x87 keeps
// it. Every operation rounds its exact result once, to nearest with ties to
// even, into 64 bits and the format's exponent range (overflow gives infinity,
// small results become subnormal), so results match x87 bit for bit. The one
// liberty taken: a NaN result is the x87 default NaN or the first NaN operand
// made quiet, so NaN payloads and signs may differ from what x87 gives.
class SoftExtended {
public:
    using u128 = unsigned __int128;
    // The offset 16446 used throughout is this bias plus 63, because the significand is read as an
    // integer and not as a fraction. So 1.0 has exponent field 16383 and significand 2^63: 2^63 *
    // 2^(16383 - 16446) = 1.
    static constexpr int kBias = 16383;
    static constexpr std::uint16_t kMaxBiased = 0x7FFF;
    static constexpr std::uint64_t kIntegerBit = 0x8000000000000000ULL;

    constexpr SoftExtended() = default;
    constexpr SoftExtended(int v) : SoftExtended(static_cast<long long>(v)) {}
    constexpr SoftExtended(long v) : SoftExtended(static_cast<long long>(v)) {}
    constexpr SoftExtended(long long v)
    {
        // Negated as unsigned, because the minimum has no positive counterpart in the signed type:
        // -2^63 gives the magnitude 2^63.
        const bool negative = v < 0;
        const std::uint64_t magnitude = negative ? 0 - static_cast<std::uint64_t>(v) : static_cast<std::uint64_t>(v);
        *this = FromInteger(negative, magnitude);
    }
    constexpr SoftExtended(unsigned v) : SoftExtended(static_cast<unsigned long long>(v)) {}
    constexpr SoftExtended(unsigned long v) : SoftExtended(static_cast<unsigned long long>(v)) {}
    constexpr SoftExtended(unsigned long long v) { *this = FromInteger(false, v); }
    constexpr SoftExtended(double v) { *this = FromDouble(v); }
    // A 128-bit integer, rounded once to nearest even as x87 converts it.
    constexpr SoftExtended(__int128 v)
    {
        // The magnitude can have up to 128 bits, more than a significand holds, so unlike the
        // narrower integers it goes through RoundPack.
        const bool negative = v < 0;
        const u128 magnitude = negative ? u128{0} - static_cast<u128>(v) : static_cast<u128>(v);
        *this = RoundPack(negative, 0, magnitude, false);
    }
    // Every float is exactly a double, so this detour does not round.
    constexpr SoftExtended(float v) : SoftExtended(static_cast<double>(v)) {}

    // The value with the given x87 fields; the caller gives a valid encoding
    // (an integer bit that agrees with the exponent).
    static constexpr SoftExtended FromBits(std::uint16_t signExponent, std::uint64_t significand)
    {
        SoftExtended r;
        r.significand_ = significand;
        r.signExponent_ = signExponent;
        return r;
    }
    constexpr std::uint16_t SignExponent() const { return signExponent_; }
    constexpr std::uint64_t Significand() const { return significand_; }
    constexpr bool Negative() const { return (signExponent_ & 0x8000) != 0; }
    constexpr int BiasedExponent() const { return signExponent_ & 0x7FFF; }

    // The correctly rounded value of (m + s) * 2^q for a 128-bit integer m and
    // a fraction s that is zero or lies strictly between 0 and 1 (sticky says
    // which), with the given sign: the one rounding step of every operation.
    static constexpr SoftExtended RoundPack(bool negative, long long q, u128 m, bool sticky)
    {
        const std::uint16_t sign = negative ? 0x8000 : 0;
        if (m == 0) {
            // Callers never pass a sticky fraction alone: m = 0 means zero.
            return FromBits(sign, 0);
        }
        // Moves the leading one to bit 127 and lowers q to match. For m = 3 and q = 0 the shift is
        // 126, q becomes -126 and the biased exponent 16384; the kept half is 0xC000000000000000,
        // which is 1.5 * 2 = 3.
        const int shift = Clz128(m);
        m <<= shift;
        q -= shift;
        // value = m * 2^q, m in [2^127, 2^128); normal biased exponent:
        const long long biased = q + 64 + 16446;
        std::uint64_t sig;
        std::uint64_t rest;  // the bits below the kept ones, top-aligned
        bool lowSticky = sticky;
        long long resultBiased;
        // In the normal range the high half is the significand and the low half decides the
        // rounding.
        if (biased >= 1) {
            sig = static_cast<std::uint64_t>(m >> 64);
            rest = static_cast<std::uint64_t>(m);
            resultBiased = biased;
        } else {
            // Subnormals share the scale of biased exponent 1, so a biased exponent of 0 shifts by
            // 65, one more than a normal value, and each step lower loses one bit more.
            const long long s = 64 + 1 - biased;  // right shift of m that keeps the subnormal bits
            // Less than half the smallest subnormal, whatever the sticky fraction adds, so it
            // rounds to a zero that keeps its sign.
            if (s >= 129) {
                return FromBits(sign, 0);
            }
            // Handled apart because shifting a 128-bit value by 128 is undefined. Nothing is kept,
            // but the value is at least half the smallest subnormal, so it may still round up to
            // it.
            if (s == 128) {
                sig = 0;
                rest = static_cast<std::uint64_t>(m >> 64);
                lowSticky = lowSticky || static_cast<std::uint64_t>(m) != 0;
            } else {
                sig = static_cast<std::uint64_t>(m >> s);
                const u128 below = m << (128 - s);
                rest = static_cast<std::uint64_t>(below >> 64);
                // Bits too low for rest must still count, or a value just above a tie would be
                // taken for the tie itself.
                lowSticky = lowSticky || static_cast<std::uint64_t>(below) != 0;
            }
            resultBiased = 0;
        }
        const bool half = (rest & kIntegerBit) != 0;
        const bool beyond = (rest & ~kIntegerBit) != 0 || lowSticky;
        // Above half rounds up; exactly half rounds up only when the kept significand is odd,
        // which makes it even.
        if (half && (beyond || (sig & 1))) {
            ++sig;
            // All ones plus one wraps to 0. The true result is 2^64, written as 2^63 with the
            // exponent one higher.
            if (sig == 0) {
                sig = kIntegerBit;
                ++resultBiased;
            } else if (resultBiased == 0 && (sig & kIntegerBit)) {
                // The largest subnormal has rounded up to the smallest normal number. Fields 0 and
                // 1 have the same scale, so the significand stays as it is and only the field
                // changes.
                resultBiased = 1;
            }
        }
        // Tested after rounding, because a carry out of the largest finite significand must give
        // infinity as well.
        if (resultBiased >= kMaxBiased) {
            return Infinity(negative);
        }
        return FromBits(static_cast<std::uint16_t>(sign | resultBiased), sig);
    }

    static constexpr SoftExtended Infinity(bool negative)
    {
        return FromBits(static_cast<std::uint16_t>((negative ? 0x8000 : 0) | kMaxBiased), kIntegerBit);
    }
    // The x87 default NaN ("real indefinite").
    static constexpr SoftExtended DefaultNaN() { return FromBits(0xFFFF, 0xC000000000000000ULL); }

    // The integer bit is left out of the test, as it is set in infinities and NaNs alike; any
    // other bit marks a NaN.
    constexpr bool IsNaN() const { return BiasedExponent() == kMaxBiased && (significand_ & ~kIntegerBit) != 0; }
    constexpr bool IsInf() const { return BiasedExponent() == kMaxBiased && significand_ == kIntegerBit; }
    constexpr bool IsZero() const { return BiasedExponent() == 0 && significand_ == 0; }

    // The arguments are the type, the integer that holds its bits, its precision with the implicit
    // leading bit counted, and the width of its exponent field.
    explicit operator double() const { return ToBinary<double, std::uint64_t, 53, 11>(); }
    explicit operator float() const { return ToBinary<float, std::uint32_t, 24, 8>(); }

    // Truncation toward zero. A NaN or a value whose truncation does not fit
    // gives the type's minimum for signed types (as x87's integer indefinite)
    // and zero for unsigned types; callers that need saturation check first.
    template <typename I, std::enable_if_t<std::is_integral_v<I> && !std::is_same_v<I, bool>, int> = 0>
    explicit constexpr operator I() const
    {
        // For unsigned types the minimum is 0, so one constant serves both kinds of failure.
        constexpr I failure = std::numeric_limits<I>::min();
        if (BiasedExponent() == kMaxBiased) {
            return failure;
        }
        // The number of significand bits below the binary point. For 5.0 the exponent field is
        // 16385, so 61 bits are fraction, and 0xA000000000000000 >> 61 = 5.
        const int fractionBits = 16446 - EffectiveExponent();
        std::uint64_t magnitude;
        // Below 1 in magnitude. Kept apart from the shift further down, since shifting a 64-bit
        // value by 64 or more is undefined.
        if (fractionBits >= 64) {
            magnitude = 0;
        } else if (fractionBits <= 0) {
            if (significand_ == 0) {
                magnitude = 0;
            } else {
                // With the integer bit set, the value is at least 2^64 here, more than magnitude
                // can hold.
                if (fractionBits < 0) {
                    return failure;
                }
                magnitude = significand_;
            }
        } else {
            magnitude = significand_ >> fractionBits;
        }
        // Returns before the sign is looked at, so -0.5 converts to 0 for unsigned types too and
        // does not count as out of range.
        if (magnitude == 0) {
            return 0;
        }
        if constexpr (std::is_signed_v<I>) {
            using U = std::make_unsigned_t<I>;
            // Negative values reach one further than positive ones: for an 8-bit type the limits
            // are 128 and 127.
            const std::uint64_t limit =
                static_cast<std::uint64_t>(static_cast<U>(std::numeric_limits<I>::max())) + (Negative() ? 1 : 0);
            if (magnitude > limit) {
                return failure;
            }
            // Negated in the unsigned type, so that the magnitude of the minimum does not overflow
            // on the way.
            return Negative() ? static_cast<I>(static_cast<U>(0 - static_cast<U>(magnitude)))
                              : static_cast<I>(magnitude);
        } else {
            if (Negative() || magnitude > std::numeric_limits<I>::max()) {
                return failure;
            }
            return static_cast<I>(magnitude);
        }
    }

    friend constexpr SoftExtended operator-(SoftExtended a)
    {
        // Flips the sign of zeros and NaNs too. Subtracting from 0 would not do, as 0 - 0 gives +0
        // and not -0.
        a.signExponent_ ^= 0x8000;
        return a;
    }
    friend constexpr SoftExtended operator+(SoftExtended a) { return a; }

    friend constexpr SoftExtended operator+(SoftExtended a, SoftExtended b) { return AddSigned(a, b, false); }
    friend constexpr SoftExtended operator-(SoftExtended a, SoftExtended b) { return AddSigned(a, b, true); }
    friend constexpr SoftExtended operator*(SoftExtended a, SoftExtended b) { return Multiply(a, b); }
    friend constexpr SoftExtended operator/(SoftExtended a, SoftExtended b) { return Divide(a, b); }
    constexpr SoftExtended& operator+=(SoftExtended b) { return *this = *this + b; }
    constexpr SoftExtended& operator-=(SoftExtended b) { return *this = *this - b; }
    constexpr SoftExtended& operator*=(SoftExtended b) { return *this = *this * b; }
    constexpr SoftExtended& operator/=(SoftExtended b) { return *this = *this / b; }

    friend constexpr bool operator==(SoftExtended a, SoftExtended b)
    {
        if (a.IsNaN() || b.IsNaN()) {
            return false;
        }
        // The two zeros differ in their sign bit but are equal as numbers.
        if (a.IsZero() && b.IsZero()) {
            return true;
        }
        // Comparing fields is enough because a nonzero number has one valid encoding.
        return a.signExponent_ == b.signExponent_ && a.significand_ == b.significand_;
    }
    friend constexpr bool operator!=(SoftExtended a, SoftExtended b) { return !(a == b); }
    friend constexpr bool operator<(SoftExtended a, SoftExtended b)
    {
        if (a.IsNaN() || b.IsNaN()) {
            return false;
        }
        return OrderKey(a) < OrderKey(b);
    }
    friend constexpr bool operator>(SoftExtended a, SoftExtended b) { return b < a; }
    friend constexpr bool operator<=(SoftExtended a, SoftExtended b)
    {
        // Checked here and not written as !(b < a), which would be true when either side is a NaN.
        if (a.IsNaN() || b.IsNaN()) {
            return false;
        }
        return OrderKey(a) <= OrderKey(b);
    }
    friend constexpr bool operator>=(SoftExtended a, SoftExtended b) { return b <= a; }

    friend constexpr SoftExtended fabs(SoftExtended a)
    {
        // Clearing the sign bit needs no case for zeros, infinities or NaNs.
        a.signExponent_ &= 0x7FFF;
        return a;
    }
    friend constexpr bool isnan(SoftExtended a) { return a.IsNaN(); }
    friend constexpr bool isinf(SoftExtended a) { return a.IsInf(); }
    friend constexpr bool isfinite(SoftExtended a) { return a.BiasedExponent() != kMaxBiased; }
    friend constexpr bool signbit(SoftExtended a) { return a.Negative(); }
    friend constexpr SoftExtended sqrt(SoftExtended a) { return SquareRoot(a); }
    friend constexpr SoftExtended trunc(SoftExtended a) { return ToIntegral(a, Rounding::TowardZero); }
    friend constexpr SoftExtended floor(SoftExtended a) { return ToIntegral(a, Rounding::Down); }
    // Ties to even, as under the default rounding mode.
    friend constexpr SoftExtended nearbyint(SoftExtended a) { return ToIntegral(a, Rounding::NearestEven); }

private:
    enum class Rounding { TowardZero, Down, NearestEven };

    std::uint64_t significand_ = 0;
    std::uint16_t signExponent_ = 0;

    // Requires a nonzero m: for 0 the answer would be 128, too wide to shift by. RoundPack returns
    // before that.
    static constexpr int Clz128(u128 m)
    {
        const auto high = static_cast<std::uint64_t>(m >> 64);
        return high != 0 ? std::countl_zero(high) : 64 + std::countl_zero(static_cast<std::uint64_t>(m));
    }

    // The exponent e such that a finite value is significand * 2^(e - 16446).
    constexpr int EffectiveExponent() const { return BiasedExponent() == 0 ? 1 : BiasedExponent(); }

    // Exact, since any 64-bit magnitude fits the significand. 5 has 61 leading zeros, which gives
    // the field 16383 + 63 - 61 = 16385 and the significand 5 << 61. A zero keeps the sign it is
    // given, which ToIntegral relies on to turn -0.5 into -0.
    static constexpr SoftExtended FromInteger(bool negative, std::uint64_t magnitude)
    {
        if (magnitude == 0) {
            return FromBits(negative ? 0x8000 : 0, 0);
        }
        const int shift = std::countl_zero(magnitude);
        return FromBits(static_cast<std::uint16_t>((negative ? 0x8000 : 0) | (kBias + 63 - shift)), magnitude << shift);
    }

    // Exact: 53 bits of precision and the double's exponent range both fit in this format. For 1.5
    // the exponent 1023 becomes 16383 and the significand 0xC000000000000000.
    static constexpr SoftExtended FromDouble(double v)
    {
        const auto bits = BitCast<std::uint64_t>(v);
        const bool negative = (bits >> 63) != 0;
        const int exponent = static_cast<int>((bits >> 52) & 0x7FF);
        const std::uint64_t fraction = bits & ((std::uint64_t{1} << 52) - 1);
        const std::uint16_t sign = negative ? 0x8000 : 0;
        if (exponent == 0x7FF) {
            if (fraction == 0) {
                return Infinity(negative);
            }
            // The payload moves up to the same place below the integer bit, and setting bit 62
            // makes the NaN quiet.
            return FromBits(static_cast<std::uint16_t>(sign | kMaxBiased),
                            kIntegerBit | (fraction << 11) | (std::uint64_t{1} << 62));
        }
        if (exponent == 0) {
            if (fraction == 0) {
                return FromBits(sign, 0);
            }
            // A subnormal double is a normal number here, as the exponent reaches much lower. The
            // smallest, with fraction 1, is shifted by 63 and gets the field 16383 - 1074 = 15309.
            const int shift = std::countl_zero(fraction);
            // value = fraction * 2^-1074
            return FromBits(static_cast<std::uint16_t>(sign | (kBias - 1074 + 63 - shift)), fraction << shift);
        }
        return FromBits(static_cast<std::uint16_t>(sign | (exponent - 1023 + kBias)), kIntegerBit | (fraction << 11));
    }

    // Rounds straight from the 64-bit significand to the target's precision, ties to even. A float
    // must not be reached through double, because rounding twice can give a different result.
    template <typename F, typename Bits, int Precision, int ExponentBits>
    F ToBinary() const
    {
        constexpr int kTotal = static_cast<int>(sizeof(Bits) * 8);
        constexpr int kEmax = (1 << (ExponentBits - 1)) - 1;
        constexpr int kEmin = 1 - kEmax;
        const Bits sign = Negative() ? Bits{1} << (kTotal - 1) : 0;
        const Bits infinity = ((Bits{1} << ExponentBits) - 1) << (Precision - 1);
        if (IsNaN()) {
            // The sign is kept but the payload is dropped: the result is the target's quiet NaN
            // with no other fraction bit set.
            const Bits quiet = infinity | (Bits{1} << (Precision - 2));
            return BitCast<F>(static_cast<Bits>(sign | quiet));
        }
        if (IsInf()) {
            return BitCast<F>(static_cast<Bits>(sign | infinity));
        }
        if (significand_ == 0) {
            return BitCast<F>(sign);
        }
        // The position of the leading one: 63 for normal values, lower for subnormal ones, whose
        // integer bit is clear.
        const int lead = 63 - std::countl_zero(significand_);
        // value = significand * 2^(e - 16446); its binary exponent:
        const int x = EffectiveExponent() - 16446 + lead;
        // Catches values at or above 2^(kEmax + 1). Smaller ones that round up past the largest
        // finite number reach infinity through the carry below.
        if (x > kEmax) {
            return BitCast<F>(static_cast<Bits>(sign | infinity));
        }
        // Drop bits from the significand so that Precision bits remain (fewer in
        // the target's subnormal range).
        int drop = lead + 1 - Precision;
        // One less than the exponent field, because the kept significand still has its leading
        // bit, and adding that bit raises the field by one. For 1.0 as a double this is 1022, and
        // 2^52 on top makes the field 1023. In the subnormal range it stays 0.
        Bits biasedMinusOne = 0;
        if (x < kEmin) {
            // Each power of two below the smallest normal number costs one more bit of precision.
            drop += kEmin - x;
        } else {
            biasedMinusOne = static_cast<Bits>(x + kEmax - 1);
        }
        std::uint64_t kept;
        bool roundUp;
        if (drop <= 0) {
            kept = significand_ << -drop;
            // No bit is lost, so there is nothing to round.
            roundUp = false;
        } else if (drop > 64) {
            // The significand is below 2^64, so it is less than half a unit of the result and
            // rounds to zero.
            kept = 0;
            roundUp = false;
        } else {
            // At 64 nothing is kept, and the shift would be undefined, but the half bit is then
            // bit 63, so the value can still round up to the smallest subnormal.
            kept = drop == 64 ? 0 : significand_ >> drop;
            const std::uint64_t halfBit = std::uint64_t{1} << (drop - 1);
            const std::uint64_t rest = significand_ & (drop == 64 ? ~std::uint64_t{0} : (std::uint64_t{1} << drop) - 1);
            roundUp = rest > halfBit || (rest == halfBit && (kept & 1));
        }
        kept += roundUp ? 1 : 0;
        // A carry out of the significand moves into the exponent field, which
        // gives the next binade or infinity as it should.
        const Bits bits = static_cast<Bits>((biasedMinusOne << (Precision - 1)) + static_cast<Bits>(kept));
        return BitCast<F>(static_cast<Bits>(sign | bits));
    }

    static constexpr SoftExtended QuietNaN(SoftExtended a)
    {
        // Bit 62 tells quiet NaNs from signaling ones; the sign and the rest of the payload stay.
        a.significand_ |= std::uint64_t{1} << 62;
        return a;
    }

    // A key that orders non-NaN values by their numbers, with both zeros equal.
    static constexpr __int128 OrderKey(SoftExtended a)
    {
        if (a.IsZero()) {
            return 0;
        }
        // With the exponent above the significand, a larger magnitude has a larger key: 1.5 beats
        // 1.0 by its significand, 2.0 beats both by its exponent, and infinity is above every
        // finite value. NaNs would get keys too, so callers rule them out first.
        const __int128 magnitude = (static_cast<__int128>(a.BiasedExponent()) << 64) | a.significand_;
        return a.Negative() ? -magnitude : magnitude;
    }

    static constexpr SoftExtended AddSigned(SoftExtended a, SoftExtended b, bool subtract)
    {
        if (subtract) {
            // Subtraction becomes addition of the negated operand, so only the signs matter from
            // here on.
            b.signExponent_ ^= 0x8000;
        }
        if (a.BiasedExponent() == kMaxBiased || b.BiasedExponent() == kMaxBiased) {
            if (a.IsNaN()) {
                return QuietNaN(a);
            }
            if (b.IsNaN()) {
                return QuietNaN(b);
            }
            // Infinities of opposite sign have no defined sum; with equal signs the result is that
            // infinity.
            if (a.IsInf() && b.IsInf() && a.Negative() != b.Negative()) {
                return DefaultNaN();
            }
            return a.IsInf() ? a : b;
        }
        int ea = a.EffectiveExponent();
        int eb = b.EffectiveExponent();
        // Puts the larger magnitude in a, so that the difference further down cannot go below zero
        // and the result takes the sign of a.
        if (eb > ea || (eb == ea && b.significand_ > a.significand_)) {
            std::swap(a, b);
            std::swap(ea, eb);
        }
        if (b.significand_ == 0) {
            if (a.significand_ == 0) {
                // Zeros: -0 only when both are -0.
                return FromBits(a.Negative() && b.Negative() ? 0x8000 : 0, 0);
            }
            return a;
        }
        // A shift of 63 leaves the top bit free for the carry of a sum and gives 63 bits below the
        // significand for the aligned smaller operand.
        const u128 ma = static_cast<u128>(a.significand_) << 63;
        u128 mb = static_cast<u128>(b.significand_) << 63;
        const int d = ea - eb;
        bool sticky = false;
        // mb is below 2^127, so this far down nothing of it is left but the fact that it is not
        // zero.
        if (d >= 127) {
            sticky = true;
            mb = 0;
        } else if (d > 0) {
            // Records whether the shift drops any set bit; it has to look before mb is moved.
            sticky = (mb & ((u128{1} << d) - 1)) != 0;
            mb >>= d;
        }
        u128 m;
        if (a.Negative() == b.Negative()) {
            m = ma + mb;
        } else {
            m = ma - mb;
            if (sticky) {
                // What was cut from mb is a fraction f, so the true difference is (ma - mb - 1) +
                // (1 - f). In small numbers, 8 - 2.25 becomes 8 - 2 - 1 = 5 with a fraction left
                // over, which sticky still reports.
                m -= 1;
            }
            if (m == 0 && !sticky) {
                // Equal magnitudes of opposite sign cancel to +0, whatever the order of the
                // operands.
                return FromBits(0, 0);
            }
        }
        // The extra 63 undoes the shift of both significands. For 1 + 1 the sum is 2^127 and the
        // exponent 16383 - 16446 - 63 = -126, which gives 2.
        return RoundPack(a.Negative(), static_cast<long long>(ea) - 16446 - 63, m, sticky);
    }

    static constexpr SoftExtended Multiply(SoftExtended a, SoftExtended b)
    {
        const bool negative = a.Negative() != b.Negative();
        if (a.BiasedExponent() == kMaxBiased || b.BiasedExponent() == kMaxBiased) {
            if (a.IsNaN()) {
                return QuietNaN(a);
            }
            if (b.IsNaN()) {
                return QuietNaN(b);
            }
            // The other operand is an infinity here, and infinity times zero has no defined value.
            if (a.IsZero() || b.IsZero()) {
                return DefaultNaN();
            }
            return Infinity(negative);
        }
        if (a.significand_ == 0 || b.significand_ == 0) {
            return FromBits(negative ? 0x8000 : 0, 0);
        }
        // Two 64-bit significands multiply exactly into 128 bits, so nothing is lost before
        // RoundPack and no sticky fraction is needed.
        const u128 product = static_cast<u128>(a.significand_) * b.significand_;
        return RoundPack(negative, static_cast<long long>(a.EffectiveExponent()) + b.EffectiveExponent() - 2 * 16446,
                         product, false);
    }

    static constexpr SoftExtended Divide(SoftExtended a, SoftExtended b)
    {
        const bool negative = a.Negative() != b.Negative();
        if (a.IsNaN()) {
            return QuietNaN(a);
        }
        if (b.IsNaN()) {
            return QuietNaN(b);
        }
        // The order of these cases matters: infinity divided by zero leaves here as an infinity,
        // before the divisor is tested for zero.
        if (a.IsInf()) {
            return b.IsInf() ? DefaultNaN() : Infinity(negative);
        }
        if (b.IsInf()) {
            return FromBits(negative ? 0x8000 : 0, 0);
        }
        if (b.significand_ == 0) {
            // Zero over zero is a NaN; any other finite value over zero is an infinity with the
            // combined sign.
            return a.significand_ == 0 ? DefaultNaN() : Infinity(negative);
        }
        if (a.significand_ == 0) {
            return FromBits(negative ? 0x8000 : 0, 0);
        }
        // Subnormal significands have leading zeros. Shifting both operands up to bit 63 bounds
        // the quotient, and sa and sb are taken off the exponents below. It also makes na >> 1
        // less than nb, as DivideWide requires.
        const int sa = std::countl_zero(a.significand_);
        const int sb = std::countl_zero(b.significand_);
        const std::uint64_t na = a.significand_ << sa;
        const std::uint64_t nb = b.significand_ << sb;
        // na / nb in (1/2, 2): a first quotient of 63 or 64 bits, then the
        // two that rounding may still need, one by one; whatever remains
        // below them only counts as not zero, in the lowest bit.
        const auto [q1, r1] = DivideWide(na >> 1, na << 63, nb);
        std::uint64_t rest = r1, next = 0;
        for (int i = 0; i < 2; ++i) {
            // Asks whether twice the remainder reaches nb, without forming the double, which could
            // overflow 64 bits.
            const bool one = rest >= nb - rest;
            next = next << 1 | (one ? 1 : 0);
            rest = one ? rest - (nb - rest) : rest + rest;
        }
        // The first quotient fills the high half, the two further bits come next, and bit 0 is the
        // sticky mark. In this layout q stands for the quotient times 2^127, hence the -127 in the
        // exponent: 1 / 1 gives q = 2^127.
        const u128 q = (static_cast<u128>(q1) << 64) | (static_cast<u128>(next) << 62) | (rest != 0 ? 1 : 0);
        const long long exponent = (static_cast<long long>(a.EffectiveExponent()) - sa) -
            (static_cast<long long>(b.EffectiveExponent()) - sb) - 127;
        return RoundPack(negative, exponent, q, false);
    }

public:
    // (hi * 2^64 + lo) / d and its remainder, for hi < d: long division in
    // 32-bit digits (Knuth's algorithm D), since a 128-bit division is a
    // slow library call where the machine has no such instruction.
    struct Quotient {
        std::uint64_t quotient, remainder;
    };
    // Requires a nonzero d as well as hi < d; otherwise the quotient would not fit in 64 bits.
    static constexpr Quotient DivideWide(std::uint64_t hi, std::uint64_t lo, std::uint64_t d)
    {
        constexpr std::uint64_t kDigit = std::uint64_t{1} << 32;
        // Scaling until the top bit of d is set keeps the digit estimates close. The dividend is
        // scaled alike, which leaves the quotient unchanged, and since hi < d no bit of it is
        // pushed out.
        const int s = std::countl_zero(d);
        d <<= s;
        // Without a shift, lo >> 64 would be undefined, so s = 0 has its own branch.
        const std::uint64_t top = s == 0 ? hi : (hi << s) | (lo >> (64 - s));
        const std::uint64_t low = lo << s;
        const std::uint64_t d1 = d >> 32, d0 = d & (kDigit - 1);
        const std::uint64_t low1 = low >> 32, low0 = low & (kDigit - 1);
        // Each quotient digit estimated from the top digits, corrected at most twice.
        const auto digit = [&](std::uint64_t dividend, std::uint64_t next) {
            std::uint64_t q = dividend / d1;
            std::uint64_t rest = dividend - q * d1;
            while (q >= kDigit || q * d0 > ((rest << 32) | next)) {
                --q;
                rest += d1;
                // Once rest reaches 2^32 the estimate cannot be too large any more, and rest << 32
                // in the loop's test would overflow.
                if (rest >= kDigit)
                    break;
            }
            return q;
        };
        const std::uint64_t q1 = digit(top, low1);
        // The terms may wrap modulo 2^64, but the true difference is below d, so the result is
        // exact.
        const std::uint64_t middle = (top << 32) + low1 - q1 * d;
        const std::uint64_t q0 = digit(middle, low0);
        // The remainder was scaled along with the operands, so it is shifted back.
        const std::uint64_t remainder = ((middle << 32) + low0 - q0 * d) >> s;
        return {(q1 << 32) | q0, remainder};
    }

private:
    static constexpr SoftExtended SquareRoot(SoftExtended a)
    {
        if (a.IsNaN()) {
            return QuietNaN(a);
        }
        // Comes before the sign test, so that the root of -0 is -0 and not a NaN.
        if (a.IsZero()) {
            return a;
        }
        if (a.Negative()) {
            return DefaultNaN();
        }
        if (a.IsInf()) {
            return a;
        }
        const int s = std::countl_zero(a.significand_);
        const std::uint64_t n = a.significand_ << s;
        // value = n * 2^e with n in [2^63, 2^64).
        long long e = static_cast<long long>(a.EffectiveExponent()) - s - 16446;
        // M * 2^(e - 64 or e - 63) with an even power and M in [2^126, 2^128).
        u128 m;
        // Halving the exponent is exact only when it is even, so n is shifted by 64 or 63 to make
        // it so. For 1.0, e is -63; 64 would give -127, so 63 is used, with m = 2^126 and e =
        // -126.
        if (((e - 64) & 1) == 0) {
            m = static_cast<u128>(n) << 64;
            e -= 64;
        } else {
            m = static_cast<u128>(n) << 63;
            e -= 63;
        }
        std::uint64_t r = IntegerSqrt(m);
        const u128 remainder = m - static_cast<u128>(r) * r;
        // Two more bits go below the root. A remainder above r means the root lies beyond r + 1/2,
        // since (r + 1/2)^2 = r^2 + r + 1/4; an integer remainder never hits that exactly. In
        // small numbers, 7 has root 2 and remainder 3, so it is above 2.5, while 6 has remainder 2
        // and is below.
        const u128 bits = (static_cast<u128>(r) << 2) | (remainder > r ? 2 : 0) | (remainder != 0 ? 1 : 0);
        // The -2 makes up for the two bits added below the root.
        return RoundPack(false, e / 2 - 2, bits, false);
    }

    // floor(sqrt(m)) for m in [2^126, 2^128).
    static constexpr std::uint64_t IntegerSqrt(u128 m)
    {
        std::uint64_t r;
        int steps;
        // std::sqrt cannot be counted on in constant evaluation, so there the estimate comes from
        // integers and takes more steps.
        if (std::is_constant_evaluated()) {
            // A first estimate from the top 64 bits, then Newton steps on integers.
            r = static_cast<std::uint64_t>(SqrtEstimate(static_cast<std::uint64_t>(m >> 64))) << 32;
            steps = 4;
        } else {
            // The double square root, correctly rounded everywhere, is within
            // 2^12 of the root; one Newton step brings it within 1.
            const double root = std::sqrt(static_cast<double>(m));
            // For m close to 2^128 the double root is 2^64 itself, and converting that to 64 bits
            // would be undefined.
            r = root >= 0x1p64 ? ~std::uint64_t{0} : static_cast<std::uint64_t>(root);
            steps = 1;
        }
        // m is at least 2^126, so the root is at least 2^63.
        if (r < (std::uint64_t{1} << 63)) {
            r = std::uint64_t{1} << 63;
        }
        for (int i = 0; i < steps; ++i) {
            // A Newton step, the mean of r and m / r. It is added in 128 bits because the sum can
            // pass 2^64.
            const u128 next = (static_cast<u128>(r) + m / r) >> 1;
            r = next > ~std::uint64_t{0} ? ~std::uint64_t{0} : static_cast<std::uint64_t>(next);
        }
        // These two loops make the answer the exact floor, whichever way the estimate erred; the
        // steps before them just keep the loops short.
        while (static_cast<u128>(r) * r > m) {
            --r;
        }
        // At the largest r, r + 1 would wrap to 0 and pass the test, so that value is excluded
        // first.
        while (r != ~std::uint64_t{0} && static_cast<u128>(r + 1) * (r + 1) <= m) {
            ++r;
        }
        return r;
    }

    // A 32-bit estimate of sqrt(x) (x >= 2^62), within a small relative error.
    static constexpr std::uint32_t SqrtEstimate(std::uint64_t x)
    {
        // Starts at 2^31, the lowest root possible for x of at least 2^62. For x near 2^64 the
        // first step lands at about 5 * 2^30, above 32 bits, which is why each step is capped.
        std::uint64_t r = std::uint64_t{1} << 31;
        for (int i = 0; i < 6; ++i) {
            r = (r + x / r) >> 1;
            if (r > 0xFFFFFFFFULL) {
                r = 0xFFFFFFFFULL;
            }
        }
        return static_cast<std::uint32_t>(r);
    }

    static constexpr SoftExtended ToIntegral(SoftExtended a, Rounding mode)
    {
        if (a.BiasedExponent() == kMaxBiased) {
            return a.IsNaN() ? QuietNaN(a) : a;
        }
        const int fractionBits = 16446 - a.EffectiveExponent();
        // With no bits below the binary point the value is already an integer; a zero is returned
        // as it is, with its sign.
        if (fractionBits <= 0 || a.significand_ == 0) {
            return a;
        }
        std::uint64_t n;
        bool half;
        bool beyond;
        // The magnitude is below 1/2 but not zero, so rounding to nearest gives 0, while floor
        // still has to take a negative value to -1.
        if (fractionBits >= 65) {
            n = 0;
            half = false;
            beyond = true;
        } else if (fractionBits == 64) {
            // The whole significand is fraction here, with the integer bit worth 1/2.
            n = 0;
            half = (a.significand_ & kIntegerBit) != 0;
            beyond = (a.significand_ & ~kIntegerBit) != 0;
        } else {
            // For 2.5 there are 62 fraction bits: n is 2, half is set and beyond is not. As 2 is
            // even, nearbyint stays at 2, while 3.5 goes to 4.
            n = a.significand_ >> fractionBits;
            const std::uint64_t halfBit = std::uint64_t{1} << (fractionBits - 1);
            const std::uint64_t rest = a.significand_ & ((std::uint64_t{1} << fractionBits) - 1);
            half = (rest & halfBit) != 0;
            beyond = (rest & (halfBit - 1)) != 0;
        }
        bool up = false;
        switch (mode) {
        case Rounding::TowardZero: break;
        // n is a magnitude, so going down means growing it for negative values: -2.5 has n = 2 and
        // becomes -3. Positive values just lose their fraction.
        case Rounding::Down: up = a.Negative() && (half || beyond); break;
        case Rounding::NearestEven: up = half && (beyond || (n & 1)); break;
        }
        // Cannot overflow: at least one fraction bit was removed, so n is below 2^63.
        n += up ? 1 : 0;
        return FromInteger(a.Negative(), n);
    }
};

// The operators pass values by copy throughout.
static_assert(std::is_trivially_copyable_v<SoftExtended>);

}  // namespace platform

// Describes the format to generic code. The constants must agree with the encoding above: a 64-bit
// significand and a 15-bit exponent.
template <>
class std::numeric_limits<platform::SoftExtended> {
    using T = platform::SoftExtended;

public:
    static constexpr bool is_specialized = true;
    static constexpr bool is_signed = true;
    static constexpr bool is_integer = false;
    static constexpr bool is_exact = false;
    static constexpr bool has_infinity = true;
    static constexpr bool has_quiet_NaN = true;
    static constexpr bool has_signaling_NaN = true;
    static constexpr std::float_denorm_style has_denorm = std::denorm_present;
    static constexpr bool has_denorm_loss = false;
    static constexpr std::float_round_style round_style = std::round_to_nearest;
    static constexpr bool is_iec559 = true;
    static constexpr bool is_bounded = true;
    static constexpr bool is_modulo = false;
    static constexpr int digits = 64;
    // 18 decimal digits survive a trip through this type; 21, given next, are enough to tell any
    // two of its values apart.
    static constexpr int digits10 = 18;
    static constexpr int max_digits10 = 21;
    static constexpr int radix = 2;
    // By the standard's convention the exponent limits are one above the usual power: min() is
    // 2^-16382, and max() lies just below 2^16384.
    static constexpr int min_exponent = -16381;
    static constexpr int min_exponent10 = -4931;
    static constexpr int max_exponent = 16384;
    static constexpr int max_exponent10 = 4932;
    static constexpr bool traps = false;
    static constexpr bool tinyness_before = false;

    static constexpr T min() noexcept { return T::FromBits(0x0001, 0x8000000000000000ULL); }
    static constexpr T lowest() noexcept { return T::FromBits(0xFFFE, 0xFFFFFFFFFFFFFFFFULL); }
    static constexpr T max() noexcept { return T::FromBits(0x7FFE, 0xFFFFFFFFFFFFFFFFULL); }
    // 2^-63, the gap between 1 and the next larger value.
    static constexpr T epsilon() noexcept { return T::FromBits(16383 - 63, 0x8000000000000000ULL); }
    // One half: the largest rounding error, in units of the last place.
    static constexpr T round_error() noexcept { return T::FromBits(16383 - 1, 0x8000000000000000ULL); }
    static constexpr T infinity() noexcept { return T::FromBits(0x7FFF, 0x8000000000000000ULL); }
    static constexpr T quiet_NaN() noexcept { return T::FromBits(0x7FFF, 0xC000000000000000ULL); }
    // Bit 62 is clear, which makes it signaling; bit 61 is set, so that it is not read as an
    // infinity.
    static constexpr T signaling_NaN() noexcept { return T::FromBits(0x7FFF, 0xA000000000000000ULL); }
    // The last bit of a subnormal: 1 * 2^(1 - 16446) = 2^-16445.
    static constexpr T denorm_min() noexcept { return T::FromBits(0x0000, 0x0000000000000001ULL); }
};
