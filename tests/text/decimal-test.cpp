#include <gtest/gtest.h>

#include <optional>
#include <string_view>

#include "tests/support/CaseName.h"
#include "text/Decimal.h"

namespace {

struct DecimalCase {
    const char* name;
    std::string_view digits;
    int min;
    int max;
    std::optional<int> value;
};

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

}  // namespace
