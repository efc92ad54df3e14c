/*
 * Runs the conversions between text and numbers, and Divide, against tables of inputs with their
 * expected results and against every short text over a small alphabet, where a regular expression
 * decides which texts must be accepted. ConvertErrorOf turns a raised EConvertError into a string,
 * so a wrong message and a missing error both fail as an ordinary comparison. The decimal
 * separator is state that outlives a call: the fixture saves and restores it around each of its
 * tests, and tests that depend on it set it before converting. Divide needs no fixture and tells
 * its outcomes apart by the exception type.
 */
#include "platform/Conversions.h"
#include "platform/Exceptions.h"
#include "platform/Utf.h"
#include "tests/support/ExtendedLiteral.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cfloat>
#include <climits>
#include <cmath>
#include <limits>
#include <optional>
#include <regex>
#include <string>
#include <vector>

using platform::DecimalSeparator;
using platform::FloatToStr;
using platform::SetDecimalSeparator;
using platform::StrToFloat;
using platform::StrToInt;

namespace {

// Every test leaves the separator as it found it, so the starting value can be
// checked in any order.
class Conversions : public ::testing::Test {
protected:
    void SetUp() override { saved_ = DecimalSeparator(); }
    // gtest calls TearDown even when an assertion ended the body early, so a failed test does not
    // leave its separator to the next one.
    void TearDown() override { SetDecimalSeparator(saved_); }

private:
    char16_t saved_ = 0;
};

// The EConvertError message a call raises, or nothing when it returns.
template <class Call>
std::optional<std::string> ConvertErrorOf(Call&& call)
{
    // Only EConvertError is turned into text. Any other exception passes through and fails the
    // test in gtest, so it cannot be mistaken for a conversion error.
    try {
        call();
    } catch (const platform::EConvertError& e) {
        return platform::ToUtf8(e.Message());
    }
    return std::nullopt;
}

std::string IntegerError(const std::string& text)
{
    return "'" + text + "' is not a valid integer value";
}

std::string FloatError(const std::string& text)
{
    return "'" + text + "' is not a valid floating point value";
}

// All texts of at most maxLength characters drawn from alphabet.
std::vector<std::string> AllTexts(const std::string& alphabet, size_t maxLength)
{
    // Texts are stored by growing length, so the last one shows the length reached. The alphabet
    // must not be empty, or no text would grow and the loop would not end.
    std::vector<std::string> texts{""};
    for (size_t from = 0; texts.back().size() < maxLength;) {
        // The end is fixed before the round, so texts added now wait for the next one. For "ab"
        // and length 2 the rounds give "a", "b" and then "aa", "ab", "ba", "bb" after the empty
        // text.
        const size_t to = texts.size();
        for (size_t i = from; i < to; ++i)
            for (char c : alphabet)
                texts.push_back(texts[i] + c);
        from = to;
    }
    return texts;
}

platform::Extended PowerOfTen(int n)
{
    // Each product is exact while 10^n fits the 64-bit significand, up to 10^27; the short texts
    // here need at most 10^9, from one such as "1e9".
    platform::Extended p = 1;
    for (int i = 0; i < n; ++i)
        p *= 10;
    return p;
}

TEST_F(Conversions, StrToIntReadsEveryIntegerOfUpToThreeCharacters)
{
    for (int n = -99; n <= 999; ++n)
        EXPECT_EQ(StrToInt(platform::FromUtf8(std::to_string(n))), n) << n;
}

// Every text of up to three characters over digits, signs, blank and a few
// strangers is read exactly when the integer grammar matches it.
TEST_F(Conversions, StrToIntAgreesWithTheIntegerGrammarOnAllShortTexts)
{
    // regex_match must consume the whole text, so a trailing blank is refused while leading blanks
    // pass. The 16 characters give 1 + 16 + 256 + 4096 = 4369 texts.
    const std::regex integer(" *[+-]?[0-9]+");
    for (const std::string& text : AllTexts("0123456789+- .,a", 3)) {
        const std::u16string q = platform::FromUtf8(text);
        if (std::regex_match(text, integer)) {
            EXPECT_EQ(ConvertErrorOf([&] { StrToInt(q); }), std::nullopt) << text;
            EXPECT_EQ(StrToInt(q), std::stoi(text)) << text;
        } else {
            EXPECT_EQ(ConvertErrorOf([&] { StrToInt(q); }), IntegerError(text)) << "'" << text << "'";
        }
    }
}

TEST_F(Conversions, StrToIntReadsOnlyTheIntegerGrammarWithinRange)
{
    struct Row {
        std::string text;
        std::optional<int> value;
    };
    // The limits are met from both sides. 4294967296 is 2^32, whose low 32 bits are zero, so a
    // reader that wrapped would return 0 instead of failing; leading zeros, however many, must not
    // count towards the range.
    const Row rows[] = {
        {"0", 0},
        {"05", 5},
        {"-7", -7},
        {"+5", 5},
        {"-0", 0},
        {" 12", 12},
        {"   -12", -12},
        {"2147483647", 2147483647},
        {"-2147483648", INT_MIN},
        {"+2147483647", 2147483647},
        {"00000000000000000002147483647", 2147483647},
        {"", {}},
        {" ", {}},
        {"abc", {}},
        {"1a", {}},
        {"1.5", {}},
        {"1,5", {}},
        {"--1", {}},
        {"+-1", {}},
        {"- 1", {}},
        {"1 2", {}},
        {"12 ", {}},
        {"\t12", {}},
        {"+", {}},
        {"-", {}},
        {"0x10", {}},
        {"1e3", {}},
        {"2147483648", {}},
        {"-2147483649", {}},
        {"4294967296", {}},
        {"99999999999999999999999", {}},
        {"\u0661\u0662", {}}, // Arabic-Indic digits
        {"\uff11", {}}, // fullwidth one
    };
    for (const Row& row : rows) {
        const std::string& text = row.text;
        if (row.value) {
            EXPECT_EQ(StrToInt(platform::FromUtf8(row.text)), *row.value) << text;
        } else {
            EXPECT_EQ(ConvertErrorOf([&] { StrToInt(platform::FromUtf8(row.text)); }), IntegerError(text)) << "'" << text << "'";
        }
    }
}

// Every text of up to three characters over digits, both separators, signs,
// exponent letters, blank and a stranger is read exactly when the real grammar
// matches it, and then to the exact value of the number it writes.
TEST_F(Conversions, StrToFloatAgreesWithTheRealGrammarOnAllShortTexts)
{
    for (const char separator : {'.', ','}) {
        SetDecimalSeparator(static_cast<char16_t>(separator));
        // In brackets the point stands for itself; bare it would match any character.
        const std::string s = std::string("[") + separator + "]";
        // Group 1 is the sign, 2 and 3 the digits before and after the separator, 4 the digits
        // after a leading separator, 5 the signed exponent. "5." matches with an empty group 3,
        // while "." alone does not match.
        const std::regex real(" *([+-]?)(?:([0-9]+)(?:" + s + "([0-9]*))?|" + s + "([0-9]+))(?:[eE]([+-]?[0-9]+))?");
        for (const std::string& text : AllTexts("019.,+-eE a", 3)) {
            const std::u16string q = platform::FromUtf8(text);
            std::smatch m;
            if (!std::regex_match(text, m, real)) {
                EXPECT_EQ(ConvertErrorOf([&] { StrToFloat(q); }), FloatError(text))
                    << "'" << text << "' with " << separator;
                continue;
            }
            // Group 3 can match and be empty, as in "1."; when neither group took part, as in
            // "19", group 4 yields an empty string.
            const std::string fraction = m[3].matched ? m[3].str() : m[4].str();
            const std::string mantissa = m[2].str() + fraction;
            const int exponent = m[5].matched ? std::stoi(m[5].str()) : 0;
            // For "1.9" the mantissa is 19 and the scale -1, giving 19 / 10; for "1e2" it is 1
            // with scale 2, giving 100.
            const int scale = exponent - static_cast<int>(fraction.size());
            const platform::Extended whole = std::stoll(mantissa);
            // Both operands are exact, so the one division rounds once and gives the nearest
            // value. Multiplying by a negative power of ten would round twice.
            platform::Extended expected = scale >= 0 ? whole * PowerOfTen(scale) : whole / PowerOfTen(-scale);
            if (m[1].str() == "-")
                expected = -expected;
            EXPECT_EQ(ConvertErrorOf([&] { StrToFloat(q); }), std::nullopt) << text << " with " << separator;
            // Equality does not tell -0 from 0, so the sign of a zero is left unchecked for texts
            // like "-0".
            EXPECT_EQ(StrToFloat(q), expected) << text << " with " << separator;
        }
    }
}

TEST_F(Conversions, StrToFloatReadsTheNumberExactly)
{
    struct Row {
        char separator;
        std::string text;
        platform::Extended value;
    };
    // The last rows pin the small end: 1e-5000 is below the smallest subnormal and reads as zero
    // without an error, 3.6e-4951 is still held as a subnormal, and a zero mantissa stays zero
    // even with an exponent too long for a 64-bit integer.
    const Row rows[] = {
        {'.', "5.", 5},
        {',', "5,", 5},
        {'.', ".5", 0.5_x},
        {',', ",5", 0.5_x},
        {'.', "0.1", 0.1_x},
        {',', "0,1", 0.1_x},
        {'.', "3.14159265358979323846264", 3.14159265358979323846264_x},
        {'.', "1.5e3", 1500},
        {',', "-2,5E-2", -0.025_x},
        {'.', "  .5e+1", 5},
        {'.', "+0012.50", 12.5_x},
        {'.', "1.18e4932", 1.18e4932_x},
        {'.', "1e-5000", 0},
        {'.', "3.6e-4951", 3.6e-4951_x},
        {'.', "0e99999999999999999999", 0},
    };
    for (const Row& row : rows) {
        SetDecimalSeparator(static_cast<char16_t>(row.separator));
        EXPECT_EQ(StrToFloat(platform::FromUtf8(row.text)), row.value) << row.text;
    }
    // Read in extended precision, not through double.
    SetDecimalSeparator(static_cast<char16_t>('.'));
    EXPECT_NE(StrToFloat(u"0.1"), platform::Extended(0.1));
}

TEST_F(Conversions, StrToFloatRejectsEverythingElseWithTheExactMessage)
{
    struct Row {
        char separator;
        std::string text;
    };
    // Overflow shares the message of malformed text: 1.2e4932 lies just above the largest finite
    // value, about 1.1897e4932. The words and the hexadecimal form that strtold would take are
    // refused as well.
    const Row rows[] = {
        {'.', ""},
        {'.', " "},
        {'.', "abc"},
        {'.', "1a"},
        {'.', "--1"},
        {'.', "+-1"},
        {'.', "1,5"},
        {',', "1.5"},
        {'.', "."},
        {'.', "1.2.3"},
        {'.', "e5"},
        {'.', ".e5"},
        {'.', "1e"},
        {'.', "1e+"},
        {'.', "1e5.0"},
        {'.', "1e5e5"},
        {'.', "+"},
        {'.', "-"},
        {'.', "5 "},
        {'.', "1 000"},
        {'.', "\t5"},
        {'.', "inf"},
        {'.', "nan"},
        {'.', "0x1p3"},
        {'.', "1e5000"},
        {'.', "-1e5000"},
        {'.', "1.2e4932"},
    };
    for (const Row& row : rows) {
        SetDecimalSeparator(static_cast<char16_t>(row.separator));
        const std::string& text = row.text;
        EXPECT_EQ(ConvertErrorOf([&] { StrToFloat(platform::FromUtf8(row.text)); }), FloatError(text))
            << "'" << text << "' with " << row.separator;
    }
}

TEST_F(Conversions, FloatToStrWritesTheGeneralFormatWithEitherSeparator)
{
    struct Row {
        platform::Extended value;
        std::string text; // with '.'
    };
    const double third = 1.0 / 3.0;
    // Values are rounded to 15 significant digits before the form is chosen:
    // 9.99999999999999999e-5 becomes 0.0001 and stays plain, while 9.9999999999999999e14 becomes
    // 1E15 and takes the exponent. For the first halfway row, rounding to even would give
    // 1.23456789012344E15 instead.
    const Row rows[] = {
        {platform::Extended(0.0), "0"},
        {platform::Extended(-0.0), "0"},
        {500, "500"},
        {120, "120"},
        {-5, "-5"},
        {0.5, "0.5"},
        {0.0125, "0.0125"},
        {0.0001, "0.0001"},
        {0.00001, "1E-5"},
        {1.5e-5, "1.5E-5"},
        {0.00012345, "0.00012345"},
        {9.99999999999999999e-5_x, "0.0001"},
        {1e14, "100000000000000"},
        {123456789012345, "123456789012345"},
        {999999999999999, "999999999999999"},
        {9.9999999999999999e14_x, "1E15"},
        {1e15, "1E15"},
        {-2.5e20, "-2.5E20"},
        {123456789012345678.0, "1.23456789012346E17"},
        {1e100, "1E100"},
        {1.25e-300, "1.25E-300"},
        {5.590169943749474, "5.59016994374947"},
        {180.09129861342763, "180.091298613428"},
        {-53.15, "-53.15"},
        {-53.151234567890123, "-53.1512345678901"},
        {-53.150000000000049_x, "-53.15"},
        {0.1 + 0.2, "0.3"},
        {third, "0.333333333333333"},
        {platform::Extended(1) / 3, "0.333333333333333"},
        {platform::Extended(2) / 3, "0.666666666666667"},
        {-2.0 / 3, "-0.666666666666667"},
        // Exactly halfway at the sixteenth digit: away from zero.
        {1234567890123445.0, "1.23456789012345E15"},
        {-1234567890123445.0, "-1.23456789012345E15"},
        {12345678901234.25, "12345678901234.3"},
        {0.000244140625, "0.000244140625"},
        {std::numeric_limits<platform::Extended>::max(), "1.18973149535723E4932"},
        {std::numeric_limits<platform::Extended>::denorm_min(), "3.64519953188247E-4951"},
        {std::numeric_limits<platform::Extended>::quiet_NaN(), "NAN"},
        {std::numeric_limits<platform::Extended>::infinity(), "INF"},
        {-std::numeric_limits<platform::Extended>::infinity(), "-INF"},
    };
    for (const char separator : {'.', ','}) {
        SetDecimalSeparator(static_cast<char16_t>(separator));
        for (const Row& row : rows) {
            std::string expected = row.text;
            std::replace(expected.begin(), expected.end(), '.', separator);
            EXPECT_EQ(platform::ToUtf8(FloatToStr(row.value)), expected)
                << "separator " << separator << ", expected " << row.text;
        }
    }
}

TEST_F(Conversions, IntToStrWritesDecimal)
{
    struct Row {
        long long value;
        const char* text;
    };
    // LLONG_MIN has no positive counterpart in long long, so its digits cannot come from simply
    // negating the value.
    const Row rows[] = {
        {0, "0"},
        {7, "7"},
        {-7, "-7"},
        {1234567890123, "1234567890123"},
        {LLONG_MAX, "9223372036854775807"},
        {LLONG_MIN, "-9223372036854775808"},
    };
    for (const Row& row : rows)
        EXPECT_EQ(platform::ToUtf8(platform::IntToStr(row.value)), row.text);
}

TEST(Divide, FailsOnAZeroDivisorAndDividesOtherwise)
{
    enum class Outcome { Value, InvalidOp, ZeroDivide };
    struct Row {
        platform::Extended dividend;
        platform::Extended divisor;
        Outcome outcome;
        platform::Extended quotient;
    };
    const platform::Extended nan = std::numeric_limits<platform::Extended>::quiet_NaN();
    const platform::Extended inf = std::numeric_limits<platform::Extended>::infinity();
    // Over a zero of either sign, zero and NaN are invalid operations; the nonzero dividends,
    // infinity included, are a division by zero.
    const Row rows[] = {
        {0, 0, Outcome::InvalidOp, 0},
        {-0.0, 0, Outcome::InvalidOp, 0},
        {0, -0.0, Outcome::InvalidOp, 0},
        {nan, 0, Outcome::InvalidOp, 0},
        {1, 0, Outcome::ZeroDivide, 0},
        {-1, 0, Outcome::ZeroDivide, 0},
        {1, -0.0, Outcome::ZeroDivide, 0},
        {inf, 0, Outcome::ZeroDivide, 0},
        {6, 3, Outcome::Value, 2},
        {1, 4, Outcome::Value, 0.25},
        {-1, 8, Outcome::Value, -0.125},
        {0, 5, Outcome::Value, 0},
    };
    for (const Row& row : rows) {
        const std::string label = std::to_string(static_cast<double>(row.dividend)) + " / " +
                                  std::to_string(static_cast<double>(row.divisor));
        try {
            const platform::Extended q = platform::Divide(row.dividend, row.divisor);
            // A row that should have failed but returned a value is caught here, as its outcome is
            // not Value.
            EXPECT_EQ(row.outcome, Outcome::Value) << label;
            EXPECT_EQ(q, row.quotient) << label;
        } catch (const platform::EInvalidOp& e) {
            EXPECT_EQ(row.outcome, Outcome::InvalidOp) << label;
            EXPECT_EQ(platform::ToUtf8(e.Message()), "Invalid floating point operation");
        } catch (const platform::EZeroDivide& e) {
            EXPECT_EQ(row.outcome, Outcome::ZeroDivide) << label;
            EXPECT_EQ(platform::ToUtf8(e.Message()), "Floating point division by zero");
        }
    }
}

} // namespace
