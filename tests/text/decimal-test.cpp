/*
 * Checks the reading of plain decimal digits in two forms: a whole text as an int within given
 * limits, and unsigned 64-bit numbers taken from a whole text or from its front. Each table row is
 * one input with its expected results. The rows of the second table run through both 64-bit
 * functions, so the two are held to the same idea of a digit and of overflow.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string_view>

#include "tests/support/CaseName.h"
#include "text/Decimal.h"

namespace {

struct DecimalCase {
    const char* name;
    std::string_view digits;
    // Both limits are inclusive: "65535" passes with a maximum of 65535, and "1" with a minimum of
    // 1.
    int min;
    int max;
    std::optional<int> value;
};

// A sign is refused even where the range would admit the number: "-1" fails with limits -5 to 10.
// The 20 digits of the last row exceed 64 bits too, so an overflow must be noticed and not wrap
// into the range.
const DecimalCase kDecimals[] = {
    {"Zero", "0", 0, 10, 0},
    {"Maximum", "65535", 0, 65535, 65535},
    {"Minimum", "1", 1, 16, 1},
    {"LeadingZeros", "0020", 0, 100, 20},
    {"AboveMaximum", "65536", 0, 65535, std::nullopt},
    {"BelowMinimum", "0", 1, 16, std::nullopt},
    {"Empty", "", 0, 10, std::nullopt},
    {"Negative", "-1", -5, 10, std::nullopt},
    {"NegativeZero", "-0", 0, 10, std::nullopt},
    {"PlusSign", "+5", 0, 10, std::nullopt},
    {"LeadingBlank", " 5", 0, 10, std::nullopt},
    {"TrailingBlank", "5 ", 0, 10, std::nullopt},
    {"Unit", "20ms", 0, 100, std::nullopt},
    {"Word", "eighty", 0, 100, std::nullopt},
    {"Fraction", "1.5", 0, 10, std::nullopt},
    {"BeyondInt", "99999999999999999999", 0, 2147483647, std::nullopt},
};

class DecimalCases : public testing::TestWithParam<DecimalCase> {};

TEST_P(DecimalCases, Parse)
{
    EXPECT_EQ(text::ParseDecimal(GetParam().digits, GetParam().min, GetParam().max), GetParam().value);
}

INSTANTIATE_TEST_SUITE_P(Decimal, DecimalCases, testing::ValuesIn(kDecimals), CaseName());

// Lengths, offsets and seconds as a server writes them in a header, hostile ones too.
struct DigitsCase {
    const char* name;
    std::string_view text;
    // Where this has a value, `front` has the same one and `rest` is empty.
    std::optional<std::uint64_t> whole;  // ParseDigits
    std::optional<std::uint64_t> front;  // TakeDigits
    std::string_view rest;  // what TakeDigits leaves
};

// "12-34" is no whole number, but its front gives 12 and leaves "-34"; "0x10" gives 0 and leaves
// "x10", as no prefix is known. Where nothing can be taken, for want of a digit or by overflow
// past 18446744073709551615, the text stays as it was.
const DigitsCase kDigits[] = {
    {"Zero", "0", 0, 0, ""},
    {"LeadingZeros", "0600", 600, 600, ""},
    {"Largest", "18446744073709551615", 18446744073709551615u, 18446744073709551615u, ""},
    {"OnePastTheLargest", "18446744073709551616", std::nullopt, std::nullopt, "18446744073709551616"},
    {"FarPastTheLargest", "99999999999999999999999", std::nullopt, std::nullopt, "99999999999999999999999"},
    {"Empty", "", std::nullopt, std::nullopt, ""},
    {"Minus", "-1", std::nullopt, std::nullopt, "-1"},
    {"MinusZero", "-0", std::nullopt, std::nullopt, "-0"},
    {"Plus", "+1", std::nullopt, std::nullopt, "+1"},
    {"LeadingBlank", " 1", std::nullopt, std::nullopt, " 1"},
    {"TrailingBlank", "1 ", std::nullopt, 1, " "},
    {"RangeOfBytes", "12-34", std::nullopt, 12, "-34"},
    {"Hexadecimal", "0x10", std::nullopt, 0, "x10"},
    {"Fraction", "1.5", std::nullopt, 1, ".5"},
    {"Word", "none", std::nullopt, std::nullopt, "none"},
};

class DigitsCases : public testing::TestWithParam<DigitsCase> {};

TEST_P(DigitsCases, ParseWhole)
{
    EXPECT_EQ(text::ParseDigits(GetParam().text), GetParam().whole);
}

TEST_P(DigitsCases, TakeFromTheFront)
{
    // A view of its own, since TakeDigits moves the start of the view it is given and the
    // parameter is const.
    std::string_view text = GetParam().text;
    EXPECT_EQ(text::TakeDigits(text), GetParam().front);
    EXPECT_EQ(text, GetParam().rest);
}

INSTANTIATE_TEST_SUITE_P(Decimal, DigitsCases, testing::ValuesIn(kDigits), CaseName());

}  // namespace
