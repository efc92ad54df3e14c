#pragma once

#include <string>
#if defined(__GLIBC__)
#include <cstdlib>
#include <locale.h>
#endif

#include "platform/Extended.h"
#include "platform/ExtendedDecimal.h"

// 137.3_x is the extended value nearest to 137.3, as the x87 compiler rounds
// 137.3L, on every platform: where long double is another format (binary128
// in WebAssembly) a long double literal would hold a different value.
// Decimal literals only (digits, a point, an exponent); the sign stays
// outside, as with any literal. With glibc, whose strtold rounds as the
// compiler does, the C library reads the text, so that tests of the core's
// own decimal reading keep a reference of another hand.
inline platform::Extended operator""_x(const char* text)
{
#if defined(__GLIBC__)
    static const locale_t cLocale = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(0));
    std::string plain;
    for (const char* c = text; *c != '\0'; ++c)
        if (*c != '\'')
            plain += *c;
    return platform::FromSoft<platform::Extended>(platform::ToSoft(strtold_l(plain.c_str(), nullptr, cLocale)));
#else
    std::string digits;
    long long exponent10 = 0;
    bool afterPoint = false;
    const char* c = text;
    for (; *c != '\0' && *c != 'e' && *c != 'E'; ++c) {
        if (*c == '\'')
            continue;
        if (*c == '.') {
            afterPoint = true;
            continue;
        }
        digits += *c;
        if (afterPoint)
            --exponent10;
    }
    if (*c != '\0') {
        ++c;
        const bool negative = *c == '-';
        if (*c == '-' || *c == '+')
            ++c;
        long long e = 0;
        for (; *c != '\0'; ++c)
            e = e * 10 + (*c - '0');
        exponent10 += negative ? -e : e;
    }
    return platform::FromSoft<platform::Extended>(platform::ParseDecimal(false, digits, exponent10).value);
#endif
}
