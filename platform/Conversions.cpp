#include "platform/Conversions.h"

#include "platform/Exceptions.h"
#include "platform/ExtendedDecimal.h"

#include <atomic>
#include <charconv>
#include <cmath>
#include <algorithm>
#include <string>

namespace platform {

namespace {

std::atomic<char16_t> separator{u'.'};

bool IsDigit(char16_t c)
{
    return c >= u'0' && c <= u'9';
}

std::size_t SkipBlanks(std::u16string_view text)
{
    std::size_t i = 0;
    while (i < text.size() && text[i] == u' ')
        ++i;
    return i;
}

[[noreturn]] void NotAnInteger(std::u16string_view text)
{
    throw EConvertError(u"'" + std::u16string(text) + u"' is not a valid integer value");
}

[[noreturn]] void NotAFloat(std::u16string_view text)
{
    throw EConvertError(u"'" + std::u16string(text) + u"' is not a valid floating point value");
}

// ASCII text as the program's string.
std::u16string Widen(std::string_view ascii)
{
    return std::u16string(ascii.begin(), ascii.end());
}

// A positive finite value as decimal digits d1 d2 d3 ... meaning
// d1.d2d3... x 10^exponent.
using Decimal = DecimalDigits;

// Our own exact conversion, unlike printf, writes the same digits whatever the
// C library's locale, and the same on every machine, x87 or not.
Decimal Print(Extended magnitude, int fractionDigits)
{
    return ScientificDigits(magnitude, fractionDigits);
}

// The value rounded to 15 significant digits with trailing zeros dropped.
// Print rounds correctly but breaks exact ties to even. An exact tie needs a
// dyadic value whose decimal expansion ends in a 5 at the sixteenth digit; for
// a 64-bit significand that is only possible between 1E-7 and 1E22, and there
// 120 printed digits are the exact expansion, so those values are rounded by
// hand with ties going away from zero.
Decimal Round15(Extended magnitude)
{
    Decimal result = Print(magnitude, 14);
    if (result.exponent >= -8 && result.exponent <= 22) {
        const Decimal exact = Print(magnitude, 119);
        result.exponent = exact.exponent;
        result.digits = exact.digits.substr(0, 15);
        if (exact.digits[15] >= '5') {
            int i = 14;
            while (i >= 0 && result.digits[i] == '9')
                result.digits[i--] = '0';
            if (i >= 0) {
                ++result.digits[i];
            } else {
                result.digits.insert(result.digits.begin(), '1');
                result.digits.pop_back();
                ++result.exponent;
            }
        }
    }
    while (result.digits.size() > 1 && result.digits.back() == '0')
        result.digits.pop_back();
    return result;
}

} // namespace

char16_t DecimalSeparator()
{
    return separator.load();
}

void SetDecimalSeparator(char16_t value)
{
    separator.store(value);
}

int StrToInt(std::u16string_view text)
{
    std::size_t i = SkipBlanks(text);
    bool negative = false;
    if (i < text.size() && (text[i] == u'+' || text[i] == u'-')) {
        negative = text[i] == u'-';
        ++i;
    }
    if (i == text.size())
        NotAnInteger(text);
    // The magnitude is checked after every digit, so it never exceeds 2^31
    // and leading zeros cost nothing.
    const long long limit = negative ? 2147483648LL : 2147483647LL;
    long long magnitude = 0;
    for (; i < text.size(); ++i) {
        if (!IsDigit(text[i]))
            NotAnInteger(text);
        magnitude = magnitude * 10 + (text[i] - u'0');
        if (magnitude > limit)
            NotAnInteger(text);
    }
    return static_cast<int>(negative ? -magnitude : magnitude);
}

Extended StrToFloat(std::u16string_view text)
{
    const char16_t point = DecimalSeparator();
    const std::size_t n = text.size();
    std::size_t i = SkipBlanks(text);
    bool negative = false;
    if (i < n && (text[i] == u'+' || text[i] == u'-'))
        negative = text[i++] == u'-';

    // The mantissa's digits without the separator, and how many stood after it.
    std::string digits;
    long long fractionDigits = 0;
    bool separated = false;
    for (; i < n; ++i) {
        if (IsDigit(text[i])) {
            digits += static_cast<char>(text[i]);
            fractionDigits += separated;
        } else if (text[i] == point && !separated) {
            separated = true;
        } else {
            break;
        }
    }
    if (digits.empty())
        NotAFloat(text);

    // An exponent beyond any the format can reach is kept at a bound that
    // still overflows or underflows every mantissa a text can hold.
    constexpr long long kExponentBound = 1'000'000'000'000LL;
    long long exponent = 0;
    if (i < n && (text[i] == u'e' || text[i] == u'E')) {
        ++i;
        bool negativeExponent = false;
        if (i < n && (text[i] == u'+' || text[i] == u'-'))
            negativeExponent = text[i++] == u'-';
        int exponentDigits = 0;
        for (; i < n && IsDigit(text[i]); ++i) {
            exponent = std::min(exponent * 10 + (text[i] - u'0'), kExponentBound);
            ++exponentDigits;
        }
        if (exponentDigits == 0)
            NotAFloat(text);
        if (negativeExponent)
            exponent = -exponent;
    }
    if (i != n)
        NotAFloat(text);

    const ParsedExtended parsed = ParseDecimal(negative, digits, exponent - fractionDigits);
    if (parsed.overflow)
        NotAFloat(text);
    return FromSoft<Extended>(parsed.value);
}

std::u16string FloatToStr(Extended value)
{
    using std::fabs;
    using std::isinf;
    using std::isnan;
    if (isnan(value))
        return u"NAN";
    if (isinf(value))
        return value < 0 ? u"-INF" : u"INF";
    if (value == 0)
        return u"0";

    const Decimal d = Round15(fabs(value));
    const std::u16string digits = Widen(d.digits);
    const std::size_t count = digits.size();
    const int e = d.exponent;
    const char16_t point = DecimalSeparator();
    std::u16string result = value < 0 ? u"-" : u"";
    if (e > -5 && e < 15) {
        const auto whole = static_cast<std::size_t>(e + 1);
        if (e >= 0) {
            result += digits.substr(0, whole);
            if (count < whole)
                result.append(whole - count, u'0');
            else if (count > whole)
                result += point + digits.substr(whole);
        } else {
            result += u'0';
            result += point;
            result.append(static_cast<std::size_t>(-e - 1), u'0');
            result += digits;
        }
    } else {
        result += digits[0];
        if (count > 1)
            result += point + digits.substr(1);
        result += u'E';
        result += IntToStr(e);
    }
    return result;
}

std::u16string IntToStr(long long value)
{
    char buffer[24];
    const auto printed = std::to_chars(buffer, buffer + sizeof buffer, value);
    return Widen(std::string_view(buffer, static_cast<std::size_t>(printed.ptr - buffer)));
}

}  // namespace platform
