/*
 * Checks conversion between UTF-8 and UTF-16 in both directions. A table fixes what decoding a
 * whole string gives; the split test then takes that whole-string result as the measure for a
 * decoder fed in two parts. The encoding tests cover the way back. Ill-formed input is expected to
 * yield U+FFFD, or its three bytes in UTF-8, rather than an error.
 */
#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "tests/support/CaseName.h"
#include "text/Utf8.h"

namespace {

constexpr char16_t R = 0xFFFD;

struct DecodeCase {
    const char* name;
    // A literal is broken after a hex escape where a hex digit follows, as "\xbfb" would be read
    // as one escape. A text with a zero byte needs its length given, or it would end there.
    std::string bytes;
    // "\xe2\x82" begins a valid sequence and so gives one U+FFFD when cut short; "\xc0\xaf" gives
    // two, since C0 can begin nothing and AF is then a stray continuation.
    std::u16string text;
};

// One U+FFFD per maximal ill-formed subsequence, as browsers decode pages.
const DecodeCase kDecodes[] = {
    {"Ascii", "abc", u"abc"},
    {"TwoByte", "\xc3\xa9", u"\u00e9"},
    {"ThreeByte", "\xe2\x82\xac", u"\u20ac"},
    {"FourByteToSurrogatePair", "\xf0\x9f\x8e\xb5", std::u16string{0xD83C, 0xDFB5}},
    {"OverlongTwoByte", "\xc0\xaf", std::u16string{R, R}},
    {"OverlongThreeByte", "\xe0\x80\xaf", std::u16string{R, R, R}},
    {"OverlongFourByte", "\xf0\x80\x80\xaf", std::u16string{R, R, R, R}},
    {"EncodedSurrogate", "\xed\xa0\x80", std::u16string{R, R, R}},
    {"AboveLastCodePoint", "\xf4\x90\x80\x80", std::u16string{R, R, R, R}},
    {"InvalidLeadByte", "a\xf5z", std::u16string{u'a', R, u'z'}},
    {"TruncatedAtEnd", "a\xe2\x82", std::u16string{u'a', R}},
    {"TruncatedBeforeAscii",
     "\xf0\x9f\x8e"
     "z",
     std::u16string{R, u'z'}},
    {"TruncatedBeforeLeadByte", "\xe2\x82\xc3\xa9", std::u16string{R, 0x00E9}},
    {"StrayContinuations",
     "a\x80\xbf"
     "b",
     std::u16string{u'a', R, R, u'b'}},
    // ASCII runs are taken eight bytes at a time: what ends a run anywhere in such a group counts.
    {"LongAsciiRun", "0123456789abcdefghij", u"0123456789abcdefghij"},
    {"ThreeByteAfterEightAscii", "abcdefgh\xe2\x82\xacijk", u"abcdefgh\u20acijk"},
    {"TwoByteInsideTheFirstEight", "abc\xc3\xa9xyzdefghijkl", u"abc\u00e9xyzdefghijkl"},
    {"InvalidByteAfterALongRun", "abcdefghijklmnop\xffq", u"abcdefghijklmnop\ufffdq"},
    {"TruncatedBeforeALongRun", "\xe2\x82zyxwvutsrqponm", u"\ufffdzyxwvutsrqponm"},
    {"CodeUnitZeroIsAscii", std::string("ab\0cdefghijk", 12), std::u16string(u"ab\0cdefghijk", 12)},
};

class Utf8DecodeTest : public testing::TestWithParam<DecodeCase> {};

TEST_P(Utf8DecodeTest, Decodes)
{
    EXPECT_EQ(text::FromUtf8(GetParam().bytes), GetParam().text);
}

INSTANTIATE_TEST_SUITE_P(Cases, Utf8DecodeTest, testing::ValuesIn(kDecodes), CaseName());

TEST(Utf8DecoderTest, CharacterSplitAcrossFeedsIsDecodedWhole)
{
    // The first two texts place a three-byte and a four-byte character; the third surrounds both
    // with longer ASCII runs, so that splits also fall inside those.
    for (const std::string_view bytes : {std::string_view("a\xe2\x82\xac"
                                                          "b"),
                                         std::string_view("a\xf0\x9f\x8e\xb5"
                                                          "b"),
                                         std::string_view("abcdefghij\xe2\x82\xacklmnopqrstu\xf0\x9f\x8e\xb5"
                                                          "vwxyz0123")}) {
        const std::u16string whole = text::FromUtf8(bytes);
        // Both ends are included, so one of the feeds is empty at split 0 and at the full size. In
        // the first text, split 2 leaves "a\xe2" for the first feed, and the decoder must keep E2
        // until 82 AC arrive.
        for (std::size_t split = 0; split <= bytes.size(); ++split) {
            // A new decoder for each split, so no bytes kept from one round reach the next.
            text::Utf8Decoder decoder;
            std::u16string text;
            decoder.Feed(bytes.substr(0, split), text);
            decoder.Feed(bytes.substr(split), text);
            // Feeds and finish append to the same text; with well-formed input nothing may be
            // pending here.
            decoder.Finish(text);
            EXPECT_EQ(text, whole) << "split at " << split;
            // Catches a replacement that the whole-string decoding would make as well, which the
            // comparison above cannot show.
            EXPECT_EQ(text.find(R), std::u16string::npos) << "split at " << split;
        }
    }
}

TEST(Utf8EncodeTest, RoundTripsEveryPlane)
{
    // Holds characters of one, two, three and four UTF-8 bytes; the last of these is a surrogate
    // pair in UTF-16.
    const std::u16string text = u"a\u00e9\u20ac\U0001F3B5z";
    EXPECT_EQ(text::ToUtf8(text), "a\xc3\xa9\xe2\x82\xac\xf0\x9f\x8e\xb5z");
    EXPECT_EQ(text::FromUtf8(text::ToUtf8(text)), text);
}

TEST(Utf8EncodeTest, LoneSurrogatesBecomeReplacement)
{
    EXPECT_EQ(text::ToUtf8(std::u16string{u'a', 0xD800, u'b'}), "a\xef\xbf\xbd"
                                                                "b");
    EXPECT_EQ(text::ToUtf8(std::u16string{u'a', 0xDC00}), "a\xef\xbf\xbd");
    // A low surrogate before a high one is no pair, so each is replaced by itself.
    EXPECT_EQ(text::ToUtf8(std::u16string{0xDFFF, 0xD800}), "\xef\xbf\xbd\xef\xbf\xbd");
}

}  // namespace
