#pragma once

#include <string>
#include <string_view>

#include "platform/Extended.h"

namespace platform {

// The decimal separator that StrToFloat accepts and FloatToStr writes. It is
// the one piece of process-wide state the conversions keep: a '.' until the
// shell sets the one of the user's locale at start-up; tests may set it.
char16_t DecimalSeparator();
void SetDecimalSeparator(char16_t separator);

// Accepts exactly: any number of leading spaces (U+0020 only), an optional '+'
// or '-', then one or more ASCII digits 0-9 and nothing after them, the value
// within -2147483648..2147483647 (leading zeros allowed). So " 12", "+5", "05"
// and "-0" are read; "", " ", "12 ", "1.5", "--1", "0x10", "\t1" and
// "2147483648" are not. Anything else raises EConvertError
// "'<text>' is not a valid integer value", quoting the text as given.
int StrToInt(std::u16string_view text);
// Accepts exactly: any number of leading spaces (U+0020 only), an optional '+'
// or '-', a mantissa of ASCII digits containing at most one DecimalSeparator()
// and at least one digit (so "5." and ".5" are read, "." is not), then
// optionally 'E' or 'e', an optional sign and one or more digits; nothing
// after that. The other separator, trailing blanks, "inf", "nan" and hex are
// not read. The value is the text's number correctly rounded to the extended
// type, as the C library's strtold rounds on x87; a number beyond its range
// fails, one too small for it reads as its nearest value (possibly zero).
// Anything else raises EConvertError "'<text>' is not a valid floating point
// value", quoting the text as given.
Extended StrToFloat(std::u16string_view text);
// General format: the value rounded to 15 significant digits (a value exactly
// halfway rounds away from zero), trailing zeros dropped; fixed notation from
// 1E-4 up to below 1E15 after rounding, otherwise "1.5E-5"/"1E15"-style with
// no '+' and no leading zeros in the exponent. Zero, also -0, is "0"; NaN and
// the infinities are "NAN", "INF" and "-INF".
std::u16string FloatToStr(Extended value);
// An integer in decimal, with a leading minus when negative.
std::u16string IntToStr(long long value);

}  // namespace platform
