/*
 * Checks the helpers for searching, cutting and formatting UTF-16 text, mostly through tables of
 * inputs and expected results. One Find test runs over two tables: short texts that fix the rules,
 * and long texts that must obey the same rules wherever a match or a zero falls. The Mid cases
 * include the -1 that Find returns for a missing marker, so the two can be chained. Positions and
 * counts are in code units throughout.
 */
#include <gtest/gtest.h>

#include <string>

#include "extract/TextSearch.h"
#include "tests/support/CaseName.h"

namespace {

using namespace std::string_literals;

struct FindCase {
    const char* name;
    std::u16string text;
    std::u16string sub;
    int from;
    int expected;
};

class FindTest : public testing::TestWithParam<FindCase> {};

TEST_P(FindTest, GivesThePositionOrMinusOne)
{
    const FindCase& c = GetParam();
    EXPECT_EQ(Find(c.text, c.sub, c.from), c.expected);
}

// A code unit 0 ends the text for a search that starts before it, but a search from beyond it
// works on the rest. A zero ends the searched-for text as well: "b\0c" is cut to "b" and found at
// 1. The s suffix matters, as a plain literal converted to a string would stop at its first zero.
// An empty text matches at the starting position, up to and including the length: 3 works for
// "abc", 4 gives -1.
INSTANTIATE_TEST_SUITE_P(Rules, FindTest,
                         testing::Values(FindCase{"FirstOccurrence", u"abcabc", u"bc", 0, 1},
                                         FindCase{"FromSkipsEarlierOccurrences", u"abcabc", u"bc", 2, 4},
                                         FindCase{"MatchAtFrom", u"abcabc", u"abc", 3, 3},
                                         FindCase{"NotFound", u"abcabc", u"x", 0, -1},
                                         FindCase{"NegativeFrom", u"abcabc", u"a", -1, -1},
                                         FindCase{"FromAtLengthFindsNothing", u"abc", u"a", 3, -1},
                                         FindCase{"FromAtLengthFindsEmpty", u"abc", u"", 3, 3},
                                         FindCase{"FromPastLength", u"abc", u"", 4, -1},
                                         FindCase{"EmptySubAtFrom", u"abc", u"", 1, 1},
                                         FindCase{"CaseIsExact", u"ABC", u"b", 0, -1},
                                         FindCase{"StopsAtCodeUnitZero", u"ab\0cd"s, u"cd", 0, -1},
                                         FindCase{"MatchMayNotSpanZero", u"ab\0cd"s, u"b\0c"s, 0, 1},
                                         FindCase{"StartsAfterZero", u"ab\0cd"s, u"cd", 3, 3},
                                         FindCase{"MatchBeforeZero", u"ab\0ab"s, u"ab", 0, 0},
                                         FindCase{"SubEndsAtItsZero", u"abxd", u"a\0c"s, 1, -1},
                                         FindCase{"ChineseText", u"地址提取中，请稍候。", u"请稍候", 0, 6}),
                         CaseName());

// Long texts, where the search tests many starts at a time: a hit or a code unit 0 in any block,
// across a block's end, or among the last starts must count as in a short text.
std::u16string Xs(std::size_t count)
{
    return std::u16string(count, u'x');
}

// Each repeat adds five units, so 40 repeats put a real match appended after them at 200.
std::u16string LookAlikes(std::size_t count)
{
    std::u16string text;
    for (std::size_t i = 0; i < count; ++i)
        text += u"abXQe";  // first two, middle and last unit of "abXde", yet no match
    return text;
}

// Expected positions follow from the filler lengths. "abcd" after 62 units covers 62 to 65 and so
// crosses 64. Starting at 65 skips the "abc" at 0 and finds the one at 3 + 100 = 103. With 300
// times "a" and then "b", "aaab" first fits at 297. In ZeroAfterTheLastStart both texts end in a
// zero: the searched-for text is cut to "abc", whose match at 100 ends just before the zero.
INSTANTIATE_TEST_SUITE_P(
    LongTexts, FindTest,
    testing::Values(FindCase{"MatchInALaterBlock", Xs(200) + u"abc", u"abc", 0, 200},
                    FindCase{"MatchAcrossABlocksEnd", Xs(62) + u"abcd" + Xs(100), u"abcd", 0, 62},
                    FindCase{"MatchAmongTheLastStarts", Xs(130) + u"abc", u"abc", 0, 130},
                    FindCase{"SingleUnit", Xs(100) + u"y" + Xs(100), u"y", 0, 100},
                    FindCase{"SubLongerThanABlock", Xs(50) + u"a" + Xs(100) + u"b" + Xs(10), u"a" + Xs(100) + u"b", 0,
                             50},
                    FindCase{"FromInsideALongText", u"abc" + Xs(100) + u"abc" + Xs(100), u"abc", 65, 103},
                    FindCase{"ZeroInAnEarlierBlockStops", Xs(100) + u"\0"s + Xs(100) + u"abc", u"abc", 0, -1},
                    FindCase{"ZeroAmongTheLastStartsStops", Xs(128) + u"\0abc"s, u"abc", 0, -1},
                    FindCase{"MatchBeforeZeroInTheSameBlock", Xs(70) + u"abc\0"s + Xs(100), u"abc", 0, 70},
                    FindCase{"ZeroBeforeMatchInTheSameBlock", Xs(70) + u"\0abc"s + Xs(100), u"abc", 0, -1},
                    FindCase{"ZeroAfterTheLastStart", Xs(100) + u"abc\0"s, u"abc\0"s, 0, 100},
                    FindCase{"LookAlikesAreSkipped", LookAlikes(40) + u"abXde", u"abXde", 0, 200},
                    FindCase{"LookAlikesOnly", LookAlikes(40), u"abXde", 0, -1},
                    FindCase{"RepeatedUnits", std::u16string(300, u'a') + u"b", u"aaab", 0, 297}),
    CaseName());

struct MidCase {
    const char* name;
    int first;
    int count;
    std::u16string expected;
};

class MidTest : public testing::TestWithParam<MidCase> {};

TEST_P(MidTest, ClampsFirstAndCount)
{
    const MidCase& c = GetParam();
    EXPECT_EQ(Mid(u"abcdef", c.first, c.count), c.expected);
}

// A negative start becomes 0 and a negative count becomes 0, so -1 with -1 gives an empty text.
// The count is limited to what is left: 4 with 10 gives the last two units. For the huge count,
// adding 2 to 2147483647 would overflow an int, so the limit cannot be found by a plain sum.
INSTANTIATE_TEST_SUITE_P(Rules, MidTest,
                         testing::Values(MidCase{"Inside", 1, 3, u"bcd"}, MidCase{"CountPastEnd", 4, 10, u"ef"},
                                         MidCase{"NegativeFirstIsZero", -1, 2, u"ab"},
                                         MidCase{"NegativeCountIsZero", 2, -1, u""}, MidCase{"FirstAtEnd", 6, 2, u""},
                                         MidCase{"FirstPastEnd", 9, 2, u""},
                                         MidCase{"HugeCountDoesNotOverflow", 2, 2147483647, u"cdef"},
                                         MidCase{"MinusOneFromMissingMarker", -1, -1, u""}),
                         CaseName());

TEST(MidTest, WithoutCountTakesTheRest)
{
    // Without a count the start follows the same rules: -3 is taken as 0, and 7 lies past the six
    // units and gives an empty text.
    EXPECT_EQ(Mid(u"abcdef", 2), u"cdef");
    EXPECT_EQ(Mid(u"abcdef", -3), u"abcdef");
    EXPECT_EQ(Mid(u"abcdef", 7), u"");
}

TEST(FindNoCaseTest, IgnoresCaseOfAsciiLettersOnly)
{
    EXPECT_EQ(FindNoCase(u"x/Song.MP3", u".mp3", 0), 6);
    EXPECT_EQ(FindNoCase(u"x/Song.mp3", u".MP3", 0), 6);
    // Starting at 7 passes the dot of the first extension at 6, so the second one, at 10, is
    // found.
    EXPECT_EQ(FindNoCase(u"x/Song.Mp3.mp3", u".mp3", 7), 10);
    // Only A to Z fold: a fullwidth letter is another character.
    EXPECT_EQ(FindNoCase(u"Ｍ", u"ｍ", 0), -1);
}

TEST(FormatNumberTest, PrintsPlainSignedDecimal)
{
    EXPECT_EQ(FormatNumber(0), u"0");
    EXPECT_EQ(FormatNumber(25), u"25");
    EXPECT_EQ(FormatNumber(-7), u"-7");
    // One more than the largest 32-bit int, so the value must not be narrowed to int on the way.
    EXPECT_EQ(FormatNumber(2147483648LL), u"2147483648");
}

}  // namespace
