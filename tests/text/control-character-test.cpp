/*
 * Checks which single UTF-16 code units count as control characters, one table row per test.
 */
#include <gtest/gtest.h>

#include "tests/support/CaseName.h"
#include "text/ControlCharacter.h"

namespace {

struct CharacterCase {
    const char* name;
    char16_t character;
    bool control;
};

// The rows stand on both sides of each boundary: U+001F against U+0020, U+007E against U+007F,
// U+009F against U+00A0. U+007F belongs to the controls, and so does the range U+0080 to U+009F
// that follows it.
const CharacterCase kCharacters[] = {
    {"Nul", u'\0', true},       {"Tab", u'\t', true},
    {"LineFeed", u'\n', true},  {"Escape", u'\x1B', true},
    {"LastC0", u'\x1F', true},  {"Blank", u' ', false},
    {"Tilde", u'~', false},     {"Delete", u'\x7F', true},
    {"FirstC1", u'\x80', true}, {"NextLine", u'\x85', true},
    {"LastC1", u'\x9F', true},  {"NoBreakSpace", u'\xA0', false},
    {"Chinese", u'夜', false},  {"Replacement", u'\xFFFD', false},
};

class ControlCharacters : public testing::TestWithParam<CharacterCase> {};

TEST_P(ControlCharacters, Classify)
{
    EXPECT_EQ(text::IsControlCharacter(GetParam().character), GetParam().control);
}

INSTANTIATE_TEST_SUITE_P(Text, ControlCharacters, testing::ValuesIn(kCharacters), CaseName());

}  // namespace
