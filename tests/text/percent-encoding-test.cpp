/*
 * Checks percent-encoding of UTF-16 text and decoding to bytes against two tables, then joins the
 * two by decoding what the encoder wrote. The decoding table feeds two tests, one for the decoded
 * bytes and one for whether the text is in the encoder's own form, so each of its rows needs both
 * expectations.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <string_view>

#include "tests/support/CaseName.h"
#include "text/PercentEncoding.h"
#include "text/Utf8.h"

namespace {

struct EncodeCase {
    const char* name;
    std::u16string text;
    std::u16string encoded;
};

// Characters outside the unreserved set are written as their UTF-8 bytes, each as "%" and two
// upper-case hex digits: 夜 is E5 A4 9C, hence %E5%A4%9C. A surrogate pair must be joined first,
// giving four bytes rather than two groups of three. A lone surrogate has no UTF-8 form and
// becomes U+FFFD, the bytes EF BF BD.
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

// What a reader of encoded text meets: what PercentEncode writes, and what a hand or another
// program writes instead.
struct PercentDecodeCase {
    const char* name;
    std::string_view encoded;
    // An empty string is a successful result and differs from nothing, as the "Empty" row needs.
    std::optional<std::string> decoded;  // nothing: PercentDecode refuses it
    // Stricter than being decodable: "%eF" decodes to the byte EF, yet is false because the
    // encoder writes upper-case digits.
    bool asEncoded;  // what IsPercentEncoded says
};

// Decoding is a single pass: in "%2541" the "%25" becomes "%" and "41" is copied, giving "%41" and
// not "A". The zero byte is built with a length, since a string made from a plain literal would
// end before it.
const PercentDecodeCase kPercentDecodes[] = {
    {"Empty", "", "", true},
    {"UnreservedOnly", "AZaz09-._~", "AZaz09-._~", true},
    {"LineBreakAndPercent", "a%0D%0Ab%25", "a\r\nb%", true},
    {"ChineseBytes", "%E5%A4%9C", "\xE5\xA4\x9C", true},
    {"LowerCaseDigits", "%e5%a4%9c", "\xE5\xA4\x9C", false},
    {"MixedCaseDigits", "%eF", "\xEF", false},
    {"ZeroByte", "%00", std::string(1, '\0'), true},
    {"OtherBytesKept", "a b&c", "a b&c", false},
    {"PercentAtEnd", "ab%", std::nullopt, false},
    {"OneDigitAtEnd", "ab%4", std::nullopt, false},
    {"NotHexFirst", "%G0", std::nullopt, false},
    {"NotHexSecond", "%0G", std::nullopt, false},
    {"SignIsNoDigit", "%+1", std::nullopt, false},
    {"PercentOfPercent", "%%41", std::nullopt, false},
    {"DecodedNotAgain", "%2541", "%41", true},
};

class PercentDecodeCases : public testing::TestWithParam<PercentDecodeCase> {};

TEST_P(PercentDecodeCases, Decode)
{
    EXPECT_EQ(text::PercentDecode(GetParam().encoded), GetParam().decoded);
}

TEST_P(PercentDecodeCases, IsEncoded)
{
    EXPECT_EQ(text::IsPercentEncoded(GetParam().encoded), GetParam().asEncoded);
}

INSTANTIATE_TEST_SUITE_P(PercentEncoding, PercentDecodeCases, testing::ValuesIn(kPercentDecodes), CaseName());

// Whatever PercentEncode writes, the reader takes for encoded and gives back as its UTF-8 bytes.
TEST(PercentEncoding, EncodedComesBack)
{
    // The comparison is with the text's UTF-8 and not the text itself, so the lone surrogate
    // passes too: both sides hold its replacement, EF BF BD. The row's name is added because one
    // test runs through them all.
    for (const EncodeCase& c : kEncodes) {
        const std::string encoded = text::ToUtf8(text::PercentEncode(c.text));
        EXPECT_TRUE(text::IsPercentEncoded(encoded)) << c.name;
        EXPECT_EQ(text::PercentDecode(encoded), text::ToUtf8(c.text)) << c.name;
    }
}

}  // namespace
