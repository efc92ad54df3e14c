#include "platform/Conversions.h"

#include "platform/Exceptions.h"

#include <QLocale>

#include <atomic>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <locale.h>
#include <string>

namespace platform {

namespace {

char16_t SystemSeparator()
{
    const QString point = QLocale::system().decimalPoint();
    return point.isEmpty() ? u'.' : point.at(0).unicode();
}

std::atomic<char16_t>& Separator()
{
    static std::atomic<char16_t> separator{SystemSeparator()};
    return separator;
}

bool IsDigit(QChar c)
{
    return c >= u'0' && c <= u'9';
}

qsizetype SkipBlanks(const QString& text)
{
    qsizetype i = 0;
    while (i < text.size() && text[i] == u' ')
        ++i;
    return i;
}

[[noreturn]] void NotAnInteger(const QString& text)
{
    throw EConvertError(u'\'' + text + QStringLiteral("' is not a valid integer value"));
}

[[noreturn]] void NotAFloat(const QString& text)
{
    throw EConvertError(u'\'' + text + QStringLiteral("' is not a valid floating point value"));
}

// The application object sets the C library's locale from the desktop's, so
// a Russian or German LC_NUMERIC would make strtold read a comma; numbers are
// handed to it in C notation under the C locale only.
locale_t CLocale()
{
    static const locale_t c = newlocale(LC_ALL_MASK, "C", locale_t(nullptr));
    return c;
}

// A positive finite value as decimal digits d1 d2 d3 ... meaning
// d1.d2d3... x 10^exponent.
struct Decimal {
    std::string digits;
    int exponent = 0;
};

// to_chars, unlike printf, writes the same digits and '.' whatever the C
// library's locale.
Decimal Print(long double magnitude, int fractionDigits)
{
    char buffer[192];
    const auto printed = std::to_chars(buffer, buffer + sizeof buffer, magnitude, std::chars_format::scientific,
                                       fractionDigits);
    Decimal result;
    const char* p = buffer;
    for (; *p != 'e'; ++p) {
        if (*p != '.')
            result.digits += *p;
    }
    ++p;
    if (*p == '+')
        ++p;
    std::from_chars(p, printed.ptr, result.exponent);
    return result;
}

// The value rounded to 15 significant digits with trailing zeros dropped.
// to_chars rounds correctly but breaks exact ties to even. An exact tie needs a
// dyadic value whose decimal expansion ends in a 5 at the sixteenth digit; for
// a 64-bit significand that is only possible between 1E-7 and 1E22, and there
// 120 printed digits are the exact expansion, so those values are rounded by
// hand with ties going away from zero.
Decimal Round15(long double magnitude)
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

QChar DecimalSeparator()
{
    return QChar(Separator().load());
}

void SetDecimalSeparator(QChar separator)
{
    Separator().store(separator.unicode());
}

int StrToInt(const QString& text)
{
    qsizetype i = SkipBlanks(text);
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
        magnitude = magnitude * 10 + (text[i].unicode() - u'0');
        if (magnitude > limit)
            NotAnInteger(text);
    }
    return static_cast<int>(negative ? -magnitude : magnitude);
}

long double StrToFloat(const QString& text)
{
    const QChar separator = DecimalSeparator();
    const qsizetype n = text.size();
    std::string c; // the same number in C notation
    qsizetype i = SkipBlanks(text);
    if (i < n && (text[i] == u'+' || text[i] == u'-'))
        c += static_cast<char>(text[i++].unicode());

    int digits = 0;
    bool separated = false;
    for (; i < n; ++i) {
        if (IsDigit(text[i])) {
            c += static_cast<char>(text[i].unicode());
            ++digits;
        } else if (text[i] == separator && !separated) {
            c += '.';
            separated = true;
        } else {
            break;
        }
    }
    if (digits == 0)
        NotAFloat(text);

    if (i < n && (text[i] == u'e' || text[i] == u'E')) {
        c += 'e';
        ++i;
        if (i < n && (text[i] == u'+' || text[i] == u'-'))
            c += static_cast<char>(text[i++].unicode());
        int exponentDigits = 0;
        for (; i < n && IsDigit(text[i]); ++i) {
            c += static_cast<char>(text[i].unicode());
            ++exponentDigits;
        }
        if (exponentDigits == 0)
            NotAFloat(text);
    }
    if (i != n)
        NotAFloat(text);

    errno = 0;
    char* end = nullptr;
    const long double value = strtold_l(c.c_str(), &end, CLocale());
    if (end != c.c_str() + c.size() || (errno == ERANGE && std::isinf(value)))
        NotAFloat(text);
    return value;
}

QString FloatToStr(long double value)
{
    if (std::isnan(value))
        return QStringLiteral("NAN");
    if (std::isinf(value))
        return value < 0 ? QStringLiteral("-INF") : QStringLiteral("INF");
    if (value == 0)
        return QStringLiteral("0");

    const Decimal d = Round15(std::fabs(value));
    const QString digits = QString::fromLatin1(d.digits);
    const qsizetype count = digits.size();
    const int e = d.exponent;
    QString result = value < 0 ? QStringLiteral("-") : QString();
    if (e > -5 && e < 15) {
        if (e >= 0) {
            result += digits.left(e + 1);
            if (count <= e)
                result += QString(e + 1 - count, u'0');
            else if (count > e + 1)
                result += DecimalSeparator() + digits.mid(e + 1);
        } else {
            result += u'0' + QString(DecimalSeparator()) + QString(-e - 1, u'0') + digits;
        }
    } else {
        result += digits.at(0);
        if (count > 1)
            result += DecimalSeparator() + digits.mid(1);
        result += u'E';
        result += QString::number(e);
    }
    return result;
}

QString IntToStr(long long value)
{
    return QString::number(value);
}

}  // namespace platform
