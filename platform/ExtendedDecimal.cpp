#include "platform/ExtendedDecimal.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

namespace platform {

namespace {

using u128 = unsigned __int128;

// A natural number as 32-bit limbs, least significant first, without leading
// zero limbs (zero has none). Exact and small: only what the conversions need.
class BigNatural {
public:
    BigNatural() = default;
    explicit BigNatural(u128 v)
    {
        while (v != 0) {
            limbs_.push_back(static_cast<std::uint32_t>(v));
            v >>= 32;
        }
    }

    bool IsZero() const { return limbs_.empty(); }

    bool IsPowerOfTwo() const
    {
        if (IsZero() || (limbs_.back() & (limbs_.back() - 1)) != 0) {
            return false;
        }
        return std::all_of(limbs_.begin(), limbs_.end() - 1, [](std::uint32_t l) { return l == 0; });
    }

    void ShiftRight(long long bits)
    {
        const auto whole = static_cast<std::size_t>(bits / 32);
        if (whole >= limbs_.size()) {
            limbs_.clear();
            return;
        }
        limbs_.erase(limbs_.begin(), limbs_.begin() + static_cast<std::ptrdiff_t>(whole));
        const int within = static_cast<int>(bits % 32);
        if (within != 0) {
            for (std::size_t i = 0; i < limbs_.size(); ++i) {
                const std::uint32_t next = i + 1 < limbs_.size() ? limbs_[i + 1] : 0;
                limbs_[i] = (limbs_[i] >> within) | (next << (32 - within));
            }
        }
        Trim();
    }

    void KeepBitsBelow(long long bits)
    {
        const auto whole = static_cast<std::size_t>(bits / 32);
        if (whole >= limbs_.size()) {
            return;
        }
        limbs_.resize(whole + 1);
        limbs_[whole] &= (std::uint32_t{1} << (bits % 32)) - 1;
        Trim();
    }

    void MultiplyAdd(std::uint32_t factor, std::uint32_t addend)
    {
        std::uint64_t carry = addend;
        for (std::uint32_t& limb : limbs_) {
            const std::uint64_t t = static_cast<std::uint64_t>(limb) * factor + carry;
            limb = static_cast<std::uint32_t>(t);
            carry = t >> 32;
        }
        if (carry != 0) {
            limbs_.push_back(static_cast<std::uint32_t>(carry));
        }
        Trim();
    }

    void MultiplyByPowerOfFive(long long n)
    {
        constexpr std::uint64_t kFive27 = 7450580596923828125ULL;  // 5^27, the largest in 64 bits
        for (; n >= 27; n -= 27) {
            MultiplyWide(kFive27);
        }
        std::uint64_t rest = 1;
        for (; n > 0; --n) {
            rest *= 5;
        }
        MultiplyWide(rest);
    }

    void MultiplyWide(std::uint64_t factor)
    {
        u128 carry = 0;
        for (std::uint32_t& limb : limbs_) {
            const u128 t = static_cast<u128>(limb) * factor + carry;
            limb = static_cast<std::uint32_t>(t);
            carry = t >> 32;
        }
        while (carry != 0) {
            limbs_.push_back(static_cast<std::uint32_t>(carry));
            carry >>= 32;
        }
    }

    void ShiftLeft(long long bits)
    {
        if (IsZero() || bits == 0) {
            return;
        }
        const auto whole = static_cast<std::size_t>(bits / 32);
        const int within = static_cast<int>(bits % 32);
        if (within != 0) {
            std::uint32_t carry = 0;
            for (std::uint32_t& limb : limbs_) {
                const std::uint32_t next = limb >> (32 - within);
                limb = (limb << within) | carry;
                carry = next;
            }
            if (carry != 0) {
                limbs_.push_back(carry);
            }
        }
        limbs_.insert(limbs_.begin(), whole, 0);
    }

    // Shifts right by one bit.
    void Halve()
    {
        for (std::size_t i = 0; i < limbs_.size(); ++i) {
            const std::uint32_t high = i + 1 < limbs_.size() ? limbs_[i + 1] : 0;
            limbs_[i] = (limbs_[i] >> 1) | (high << 31);
        }
        Trim();
    }

    // Divides by divisor and gives the remainder; the divisor is a constant so
    // that the compiler divides by multiplying.
    template <std::uint32_t divisor>
    std::uint32_t DivideSmall()
    {
        std::uint64_t remainder = 0;
        for (std::size_t i = limbs_.size(); i-- > 0;) {
            const std::uint64_t t = (remainder << 32) | limbs_[i];
            limbs_[i] = static_cast<std::uint32_t>(t / divisor);
            remainder = t % divisor;
        }
        Trim();
        return static_cast<std::uint32_t>(remainder);
    }

    long long BitLength() const
    {
        if (IsZero()) {
            return 0;
        }
        return static_cast<long long>(limbs_.size() - 1) * 32 + 32 - std::countl_zero(limbs_.back());
    }

    bool Bit(long long i) const
    {
        const auto limb = static_cast<std::size_t>(i / 32);
        return limb < limbs_.size() && ((limbs_[limb] >> (i % 32)) & 1) != 0;
    }

    // The bits from position low up to low + 128 (exclusive).
    u128 BitsFrom(long long low) const
    {
        u128 r = 0;
        for (int i = 127; i >= 0; --i) {
            r = (r << 1) | (Bit(low + i) ? 1 : 0);
        }
        return r;
    }

    // Whether any bit below position end is set.
    bool AnyBitBelow(long long end) const
    {
        const auto whole = static_cast<std::size_t>(end / 32);
        for (std::size_t i = 0; i < whole && i < limbs_.size(); ++i) {
            if (limbs_[i] != 0) {
                return true;
            }
        }
        if (whole < limbs_.size() && end % 32 != 0) {
            return (limbs_[whole] & ((std::uint32_t{1} << (end % 32)) - 1)) != 0;
        }
        return false;
    }

    friend int Compare(const BigNatural& a, const BigNatural& b)
    {
        if (a.limbs_.size() != b.limbs_.size()) {
            return a.limbs_.size() < b.limbs_.size() ? -1 : 1;
        }
        for (std::size_t i = a.limbs_.size(); i-- > 0;) {
            if (a.limbs_[i] != b.limbs_[i]) {
                return a.limbs_[i] < b.limbs_[i] ? -1 : 1;
            }
        }
        return 0;
    }

    // this -= b, for b <= this.
    void Subtract(const BigNatural& b)
    {
        std::int64_t borrow = 0;
        for (std::size_t i = 0; i < limbs_.size(); ++i) {
            std::int64_t t = static_cast<std::int64_t>(limbs_[i]) - borrow - (i < b.limbs_.size() ? b.limbs_[i] : 0);
            borrow = t < 0 ? 1 : 0;
            limbs_[i] = static_cast<std::uint32_t>(t + (borrow << 32));
        }
        Trim();
    }

    // The decimal digits, most significant first; "0" for zero.
    std::string ToDecimal() const
    {
        if (IsZero()) {
            return "0";
        }
        BigNatural n = *this;
        std::vector<std::uint32_t> chunks;
        while (!n.IsZero()) {
            chunks.push_back(n.DivideSmall<1000000000>());
        }
        std::string text = std::to_string(chunks.back());
        for (std::size_t i = chunks.size() - 1; i-- > 0;) {
            const std::string chunk = std::to_string(chunks[i]);
            text.append(9 - chunk.size(), '0');
            text += chunk;
        }
        return text;
    }

private:
    void Trim()
    {
        while (!limbs_.empty() && limbs_.back() == 0) {
            limbs_.pop_back();
        }
    }

    std::vector<std::uint32_t> limbs_;
};

// The quotient of numerator / denominator (denominator > 0); numerator keeps
// the remainder. Shift and subtract, one quotient bit at a time: the quotients
// here have a few hundred bits at most.
BigNatural DivideInto(BigNatural& numerator, BigNatural& denominator)
{
    BigNatural quotient;
    const long long bits = numerator.BitLength() - denominator.BitLength();
    if (bits < 0) {
        return quotient;
    }
    if (denominator.IsPowerOfTwo()) {
        const long long shift = denominator.BitLength() - 1;
        quotient = numerator;
        quotient.ShiftRight(shift);
        numerator.KeepBitsBelow(shift);
        return quotient;
    }
    BigNatural shifted = denominator;
    shifted.ShiftLeft(bits);
    for (long long bit = bits; bit >= 0; --bit) {
        quotient.ShiftLeft(1);
        if (Compare(numerator, shifted) >= 0) {
            numerator.Subtract(shifted);
            quotient.MultiplyAdd(1, 1);
        }
        shifted.Halve();
    }
    return quotient;
}

}  // namespace

DecimalDigits ExactDecimal(SoftExtended value)
{
    const std::uint64_t significand = value.Significand();
    if (significand == 0) {
        return {"0", 0};
    }
    // value = significand * 2^e
    const long long e = static_cast<long long>(value.BiasedExponent() == 0 ? 1 : value.BiasedExponent()) - 16446;
    BigNatural n(significand);
    long long lastDigitExponent = 0;
    if (e >= 0) {
        n.ShiftLeft(e);
    } else {
        // significand / 2^-e = significand * 5^-e / 10^-e
        n.MultiplyByPowerOfFive(-e);
        lastDigitExponent = e;
    }
    std::string digits = n.ToDecimal();
    const auto end = digits.find_last_not_of('0');
    lastDigitExponent += static_cast<long long>(digits.size() - 1 - end);
    digits.resize(end + 1);
    return {digits, static_cast<int>(lastDigitExponent + static_cast<long long>(digits.size()) - 1)};
}

namespace {

BigNatural PowerOfTen(int n)
{
    BigNatural r(1);
    r.MultiplyByPowerOfFive(n);
    r.ShiftLeft(n);
    return r;
}

}  // namespace

DecimalDigits ScientificDigits(SoftExtended value, int fractionDigits)
{
    const int wanted = fractionDigits + 1;
    const std::uint64_t significand = value.Significand();
    if (significand == 0) {
        return {std::string(static_cast<std::size_t>(wanted), '0'), 0};
    }
    // value = significand * 2^e, in [2^x, 2^(x+1)).
    const long long e = static_cast<long long>(value.BiasedExponent() == 0 ? 1 : value.BiasedExponent()) - 16446;
    const long long x = e + 63 - std::countl_zero(significand);
    // A first guess of the decimal exponent k (10^k <= value < 10^(k+1)),
    // corrected below when the digits show it was one off.
    long long k = static_cast<long long>(std::floor(static_cast<double>(x) * 0.30102999566398119521));
    const BigNatural low = PowerOfTen(wanted - 1);
    const BigNatural high = PowerOfTen(wanted);
    for (;;) {
        // value * 10^s = significand * 5^s * 2^(e + s) as a quotient of naturals.
        const long long s = wanted - 1 - k;
        BigNatural numerator(significand);
        BigNatural denominator(1);
        if (s >= 0) {
            numerator.MultiplyByPowerOfFive(s);
        } else {
            denominator.MultiplyByPowerOfFive(-s);
        }
        if (e + s >= 0) {
            numerator.ShiftLeft(e + s);
        } else {
            denominator.ShiftLeft(-(e + s));
        }
        BigNatural quotient = DivideInto(numerator, denominator);
        // numerator now holds the remainder.
        if (Compare(quotient, high) >= 0) {
            ++k;
            continue;
        }
        if (Compare(quotient, low) < 0) {
            --k;
            continue;
        }
        numerator.ShiftLeft(1);
        const int half = Compare(numerator, denominator);
        if (half > 0 || (half == 0 && quotient.Bit(0))) {
            quotient.MultiplyAdd(1, 1);
        }
        DecimalDigits r{quotient.ToDecimal(), static_cast<int>(k)};
        if (static_cast<int>(r.digits.size()) > wanted) {
            // Rounded up to 10^wanted.
            r.digits.pop_back();
            ++r.exponent;
        }
        return r;
    }
}

namespace {

// Every decimal number halfway between two neighbours of the format, or equal
// to one, has at most this many significant digits (an odd 65-bit integer times
// 5^16446 has fewer), so digits past it only matter as "not all zero".
constexpr std::size_t kSignificantDigitsKept = 11600;

// The decimal exponents beyond which the result is certainly infinity or zero:
// 10^4933 exceeds the largest finite value, 10^-4952 is below half the
// smallest subnormal (2^-16446, about 1.8e-4951).
constexpr long long kOverflowMagnitude = 4933;
constexpr long long kUnderflowMagnitude = -4952;

// (m + sticky fraction) * 2^q rounded as glibc's strtold rounds it, with its
// range flags. That is the correctly rounded value except in one binade: for a
// number in [2^-16383, 2^-16382), the subnormals next below the smallest
// normal, glibc first cuts the number to 64 significant bits and keeps only
// whether any bit below the 65th is set; the 65th bit itself is lost before
// the rounding to the 63 bits that remain there. So a number there whose 65th
// bit is its last one set reads as a tie and may round down where the correct
// result is the next subnormal up (or as exact, without underflow). The same
// happens here, so that the results are those of the native builds' strtold.
ParsedExtended Finish(bool negative, long long q, u128 m, bool sticky)
{
    int normalize = 0;
    while ((m >> 127) == 0) {
        m <<= 1;
        ++normalize;
    }
    q -= normalize;
    // value = (m + sticky) * 2^q, m in [2^127, 2^128).
    const long long biased = q + 64 + 16446;
    ParsedExtended r;
    if (biased >= 1) {
        r.value = SoftExtended::RoundPack(negative, q, m, sticky);
        r.overflow = r.value.IsInf();
        return r;
    }
    if (biased == 0) {
        const auto kept = static_cast<std::uint64_t>(m >> 64);
        const auto low = static_cast<std::uint64_t>(m);
        const bool below65th = (low << 1) != 0 || sticky;
        r.value = SoftExtended::RoundPack(negative, q + 64, kept, below65th);
        // Tininess is judged after rounding (with every bit), as x86's glibc
        // does: a number that rounds up to the smallest normal in 64 bits with
        // an unbounded exponent is not tiny.
        const bool roundsUp = (low >> 63) != 0 && (below65th || (kept & 1));
        const bool tiny = !(kept == ~std::uint64_t{0} && roundsUp);
        r.underflow = tiny && (below65th || (kept & 1) != 0);
        return r;
    }
    r.value = SoftExtended::RoundPack(negative, q, m, sticky);
    // Tiny; inexact when bits below the kept subnormal ones are set.
    const long long s = 65 - biased;
    r.underflow = sticky || s >= 128 || (m << (128 - s)) != 0;
    return r;
}

ParsedExtended Zero(bool negative, bool underflow)
{
    ParsedExtended r;
    r.value = SoftExtended::FromBits(negative ? 0x8000 : 0, 0);
    r.underflow = underflow;
    return r;
}

}  // namespace

ParsedExtended ParseDecimal(bool negative, std::string_view digits, long long exponent10)
{
    const auto first = digits.find_first_not_of('0');
    if (first == std::string_view::npos) {
        return Zero(negative, false);
    }
    digits.remove_prefix(first);
    const auto last = digits.find_last_not_of('0');
    const auto trailingZeros = static_cast<long long>(digits.size() - 1 - last);
    digits.remove_suffix(static_cast<std::size_t>(trailingZeros));
    // Exponents far beyond the range are settled before any arithmetic on them.
    constexpr long long kFar = 1000000;
    if (exponent10 > kFar) {
        return {SoftExtended::Infinity(negative), true, false};
    }
    if (exponent10 < -kFar - static_cast<long long>(digits.size())) {
        return Zero(negative, true);
    }
    exponent10 += trailingZeros;
    std::string kept;
    if (digits.size() > kSignificantDigitsKept) {
        // The dropped digits, not all zero, become a trailing 1 one place further.
        kept.assign(digits.substr(0, kSignificantDigitsKept));
        kept += '1';
        exponent10 += static_cast<long long>(digits.size()) - static_cast<long long>(kept.size());
        digits = kept;
    }
    const long long magnitude = exponent10 + static_cast<long long>(digits.size());
    if (magnitude > kOverflowMagnitude) {
        return {SoftExtended::Infinity(negative), true, false};
    }
    if (magnitude < kUnderflowMagnitude) {
        return Zero(negative, true);
    }
    BigNatural n;
    for (std::size_t i = 0; i < digits.size(); i += 9) {
        const std::size_t count = std::min<std::size_t>(9, digits.size() - i);
        std::uint32_t chunk = 0;
        std::uint32_t scale = 1;
        for (std::size_t j = 0; j < count; ++j) {
            chunk = chunk * 10 + static_cast<std::uint32_t>(digits[i + j] - '0');
            scale *= 10;
        }
        n.MultiplyAdd(scale, chunk);
    }
    if (exponent10 >= 0) {
        // n * 5^p * 2^p, an integer: its top 128 bits and whether more follow.
        n.MultiplyByPowerOfFive(exponent10);
        const long long low = std::max<long long>(0, n.BitLength() - 128);
        return Finish(negative, exponent10 + low, n.BitsFrom(low), n.AnyBitBelow(low));
    }
    // n / (5^q * 2^q): a quotient of about 70 bits of n * 2^t / 5^q by long
    // division, and whether a remainder is left.
    const long long q = -exponent10;
    BigNatural divisor(1);
    divisor.MultiplyByPowerOfFive(q);
    constexpr int kQuotientBits = 70;
    const long long t = divisor.BitLength() - n.BitLength() + kQuotientBits;
    if (t >= 0) {
        n.ShiftLeft(t);
    } else {
        divisor.ShiftLeft(-t);
    }
    // n / divisor < 2^(kQuotientBits + 1)
    divisor.ShiftLeft(kQuotientBits + 1);
    u128 quotient = 0;
    for (int bit = kQuotientBits + 1; bit >= 0; --bit) {
        quotient <<= 1;
        if (Compare(n, divisor) >= 0) {
            n.Subtract(divisor);
            quotient |= 1;
        }
        divisor.Halve();
    }
    return Finish(negative, -t - q, quotient, !n.IsZero());
}

}  // namespace platform
