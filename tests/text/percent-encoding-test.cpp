/*
 * Checks percent-encoding from UTF-16 to UTF-16 against exact expected texts.
 */
#include <gtest/gtest.h>

#include <string>

#include "tests/support/CaseName.h"
#include "text/PercentEncoding.h"

namespace {

struct EncodeCase {
    const char* name;
    std::u16string text;
    std::u16string encoded;
};

// A character becomes its UTF-8 bytes, each written as "%" and two uppercase hex digits: 夜 is E5
// A4 9C, so "%E5%A4%9C". An existing escape is not recognised, so "%25" becomes "%2525" and
// encoding twice differs from encoding once.
const EncodeCase kEncodes[] = {
    {"UnreservedKept", u"AZaz09-._~", u"AZaz09-._~"},
    {"Empty", u"", u""},
    {"AddressPunctuation", u"a&b=c?d#e/f:g", u"a%26b%3Dc%3Fd%23e%2Ff%3Ag"},
    {"PercentItself", u"%25", u"%2525"},
    {"BlankAndLineBreak", u"a b\r\n", u"a%20b%0D%0A"},
    {"QuoteAndAngles", u"\"><", u"%22%3E%3C"},
    {"ChineseAsUtf8Bytes", u"夜航", u"%E5%A4%9C%E8%88%AA"},
    {"SurrogatePairAsOneCharacter", u"\U0001F3B5", u"%F0%9F%8E%B5"},
    {"LoneSurrogateAsReplacement", std::u16string(1, char16_t(0xD800)), u"%EF%BF%BD"},
};

class PercentEncodeCases : public testing::TestWithParam<EncodeCase> {};

TEST_P(PercentEncodeCases, Encode)
{
    EXPECT_EQ(text::PercentEncode(GetParam().text), GetParam().encoded);
}

INSTANTIATE_TEST_SUITE_P(PercentEncoding, PercentEncodeCases, testing::ValuesIn(kEncodes), CaseName());

}  // namespace
