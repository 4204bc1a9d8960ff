/*
 * Checks DecodeNumericEntities one string at a time: complete decimal, hexadecimal and known named
 * references become characters, and anything else stays as written. Numbers that stand for no
 * usable character become U+FFFD. The text is decoded in a single pass, so a reference that
 * appears only through decoding is left alone.
 */
#include <gtest/gtest.h>

#include <string>

#include "extract/CharacterReferences.h"
#include "tests/support/CaseName.h"

namespace {

struct ReferenceCase {
    const char* name;
    std::u16string text;
    std::u16string expected;
};

class DecodeNumericEntitiesTest : public testing::TestWithParam<ReferenceCase> {};

TEST_P(DecodeNumericEntitiesTest, DecodesReferencesAsHtmlWritesThem)
{
    const ReferenceCase& c = GetParam();
    EXPECT_EQ(DecodeNumericEntities(c.text), c.expected);
}

// The number rows sit at the limits. 127925 is hexadecimal 1F3B5, above FFFF, so it takes two
// UTF-16 units, D83C DFB5. 1114112 is hexadecimal 110000, one past the largest code point. The
// twenty-digit number does not fit in 64 bits, so the decoder must cope with overflow while still
// consuming every digit up to the semicolon; the x after it is kept.
INSTANTIATE_TEST_SUITE_P(
    Names, DecodeNumericEntitiesTest,
    testing::Values(ReferenceCase{"Empty", u"", u""}, ReferenceCase{"PlainText", u"Yesterday", u"Yesterday"},
                    ReferenceCase{"TwoChineseCharacters", u"&#22812;&#26354;", u"夜曲"},
                    ReferenceCase{"ShortReferenceKeepsWhatFollows", u"Don&#39;t Cry", u"Don't Cry"},
                    ReferenceCase{"LeadingZeros", u"&#00039;", u"'"}, ReferenceCase{"HexLower", u"&#x54ed;!", u"哭!"},
                    ReferenceCase{"HexUpperX", u"&#X54ED;&#22812;", u"哭夜"},
                    ReferenceCase{"AboveBasicPlaneBecomesPair", u"&#127925;", u"\U0001F3B5"},
                    ReferenceCase{"HexAboveBasicPlane", u"&#x1F3B5;", u"\U0001F3B5"},
                    ReferenceCase{"ZeroIsReplaced", u"a&#0;b", u"a\uFFFDb"},
                    ReferenceCase{"SurrogateIsReplaced", u"&#xD800;", u"\uFFFD"},
                    ReferenceCase{"PastLargestCodePointIsReplaced", u"&#1114112;", u"\uFFFD"},
                    ReferenceCase{"HugeNumberIsReplaced", u"&#99999999999999999999;x", u"\uFFFDx"},
                    ReferenceCase{"NamedReferences", u"&amp;&lt;&gt;&quot;&apos;", u"&<>\"'"},
                    ReferenceCase{"RockAndRoll", u"Rock &amp; Roll", u"Rock & Roll"},
                    ReferenceCase{"NoSemicolonStaysAsWritten", u"&#22812 night", u"&#22812 night"},
                    ReferenceCase{"NoDigitsStaysAsWritten", u"&#;&#x;", u"&#;&#x;"},
                    ReferenceCase{"UnknownNameStaysAsWritten", u"&copy; &nbsp", u"&copy; &nbsp"},
                    ReferenceCase{"LoneAmpersand", u"A & B &", u"A & B &"},
                    ReferenceCase{"TruncatedAtEnd", u"x&#2281", u"x&#2281"},
                    ReferenceCase{"DecodedTextIsNotDecodedAgain", u"&amp;#22812;", u"&#22812;"},
                    ReferenceCase{"ReferenceFormedByDecodeStays", u"&#38;#39;", u"&#39;"}),
    CaseName());

}  // namespace
