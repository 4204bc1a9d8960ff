#include <gtest/gtest.h>

#include <string>

#include "cli/JsonFormat.h"
#include "tests/cli/SampleOutcomes.h"
#include "tests/support/CaseName.h"

namespace {

using clitest::EndedWith;
using clitest::Song;
using clitest::Walked;

struct StringCase {
    const char* name;
    std::u16string text;
    std::string json;
};

const StringCase kStrings[] = {
    {"Plain", u"abc", R"("abc")"},
    {"Empty", u"", R"("")"},
    {"Quote", u"say \"hi\"", R"("say \"hi\"")"},
    {"Backslash", u"a\\b", R"("a\\b")"},
    {"SlashUnescaped", u"http://file1/a.mp3", R"("http://file1/a.mp3")"},
    {"ShortEscapes", u"\b\f\n\r\t", R"("\b\f\n\r\t")"},
    {"OtherControls", u"\x01\x1F", R"("\u0001\u001F")"},
    {"NulCharacter", std::u16string(1, u'\0'), R"("\u0000")"},
    {"DeleteUnescaped", u"\x7F", "\"\x7F\""},
    {"ChineseAsUtf8", u"雨 & 晴", R"("雨 & 晴")"},
    {"SurrogatePairAsUtf8", u"\U0001F3B5", "\"\xF0\x9F\x8E\xB5\""},
    {"LoneSurrogateReplaced", std::u16string(1, char16_t(0xDC00)), "\"\xEF\xBF\xBD\""},
};

class JsonStrings : public testing::TestWithParam<StringCase> {};

TEST_P(JsonStrings, Escape)
{
    EXPECT_EQ(JsonString(GetParam().text), GetParam().json);
}

INSTANTIATE_TEST_SUITE_P(Json, JsonStrings, testing::ValuesIn(kStrings), CaseName());

TEST(JsonFormat, ResolvedAndFailedSongs)
{
    const AlbumOutcome outcome = Walked(
        4, {Song(1, u"Let's \"go\"", u"http://file1/a.mp3"), Song(3, u"雨 & 晴", u"http://file1/c.MP3")}, {1, 3});
    const CliOutput output = FormatJson(outcome);
    EXPECT_EQ(output.out, R"({
  "address": "http://music.test/music/album?id=Btestalbum0000001",
  "songCount": 4,
  "songs": [
    {"number": 1, "name": "Let's \"go\"", "link": "http://file1/a.mp3"},
    {"number": 3, "name": "雨 & 晴", "link": "http://file1/c.MP3"}
  ],
  "failed": [2, 4],
  "message": null
}
)");
    EXPECT_EQ(output.err, "");
}

TEST(JsonFormat, EveryPlaceFailed)
{
    const CliOutput output = FormatJson(Walked(2, {}, {0, 1}));
    EXPECT_NE(output.out.find("\n  \"songs\": [],\n  \"failed\": [1, 2],\n"), std::string::npos) << output.out;
}

TEST(JsonFormat, MessageWithCountsOfNothing)
{
    const CliOutput output = FormatJson(EndedWith(u"抱歉\r\n请检查。"));
    EXPECT_EQ(output.out, R"({
  "address": "http://music.test/music/album?id=Btestalbum0000001",
  "songCount": 0,
  "songs": [],
  "failed": [],
  "message": "抱歉\n请检查。"
}
)");
    EXPECT_EQ(output.err, "");
}

}  // namespace
