/*
 * Calls FormatJson and FormatJsonAlbums directly on outcomes built in memory and checks the text
 * they return. Comparisons with literal text pin key order, indentation and line ends, while
 * parsing the text back checks that values survive escaping and the change to UTF-8. Songs carry
 * numbers from 1, but the failed, archived and saved places passed in count from 0, so the
 * expected failed and archived numbers are one higher than the input. The tests share only
 * constants and need no order.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <map>
#include <string>
#include <vector>

#include "cli/JsonFormat.h"
#include "tests/cli/SampleOutcomes.h"
#include "tests/support/CaseName.h"
#include "tests/support/ThisSystem.h"
#include "text/Utf8Path.h"

using namespace cli;

namespace {

using clitest::EndedWith;
using clitest::kSampleAddress;
using clitest::Song;
using clitest::Walked;

// A song name, whatever it holds, reads back from the document as its UTF-8 text.
struct NameCase {
    const char* name;
    std::u16string songName;
    std::string readBack;
};

// NulCharacter uses the count constructor because a string built from a literal would stop at the
// NUL and be empty, repeating the Empty case. U+1F3B5 is two UTF-16 units, D83C DFB5, and must
// come out as one four-byte UTF-8 character. DC00 without its partner has no UTF-8 form, so U+FFFD
// (EF BF BD) takes its place.
const NameCase kNames[] = {
    {"Plain", u"abc", "abc"},
    {"Empty", u"", ""},
    {"Quote", u"say \"hi\"", "say \"hi\""},
    {"Backslash", u"a\\b", "a\\b"},
    {"Slash", u"AC/DC", "AC/DC"},
    {"ShortEscapes", u"\b\f\n\r\t", "\b\f\n\r\t"},
    {"OtherControls", u"\x01\x1F", "\x01\x1F"},
    {"NulCharacter", std::u16string(1, u'\0'), std::string(1, '\0')},
    {"Delete", u"\x7F", "\x7F"},
    {"ChineseAsUtf8", u"雨 & 晴", "雨 & 晴"},
    {"SurrogatePairAsUtf8", u"\U0001F3B5", "\xF0\x9F\x8E\xB5"},
    {"LoneSurrogateReplaced", std::u16string(1, char16_t(0xDC00)), "\xEF\xBF\xBD"},
};

class JsonNames : public testing::TestWithParam<NameCase> {};

TEST_P(JsonNames, ReadBack)
{
    const CliOutput output =
        FormatJson(kSampleAddress, Walked(1, {Song(1, GetParam().songName, u"http://file1/a.mp3")}));
    // The parser throws on a raw control character or malformed UTF-8 inside a string, so a
    // missing escape fails the test here, before any name is compared.
    const nlohmann::json document = nlohmann::json::parse(output.out);
    EXPECT_EQ(document.at("songs").at(0).at("name"), GetParam().readBack);
}

INSTANTIATE_TEST_SUITE_P(Json, JsonNames, testing::ValuesIn(kNames), CaseName());

TEST(JsonFormat, ResolvedAndFailedSongs)
{
    // Four places: songs 1 and 3 resolved, places 1 and 3 counted from 0 failed, which the
    // document lists as 2 and 4.
    const AlbumResult result = Walked(
        4, {Song(1, u"Let's \"go\"", u"http://file1/a.mp3"), Song(3, u"雨 & 晴", u"http://file1/c.MP3")}, {1, 3});
    const CliOutput output = FormatJson(kSampleAddress, result);
    // The whole text is compared, so a reordered key, another indent or a lost final newline
    // fails. A title or message that is absent is written as null, not left out.
    EXPECT_EQ(output.out, R"({
  "address": "http://music.test/music/album?id=Btestalbum0000001",
  "title": null,
  "songCount": 4,
  "songs": [
    {
      "number": 1,
      "name": "Let's \"go\"",
      "link": "http://file1/a.mp3"
    },
    {
      "number": 3,
      "name": "雨 & 晴",
      "link": "http://file1/c.MP3"
    }
  ],
  "failed": [
    2,
    4
  ],
  "message": null
}
)");
    EXPECT_EQ(output.err, "");
}

TEST(JsonFormat, EveryPlaceFailed)
{
    const CliOutput output = FormatJson(kSampleAddress, Walked(2, {}, {0, 1}));
    // An empty list stays on one line as [], while a filled one puts each number on its own line.
    EXPECT_NE(output.out.find("\n  \"songs\": [],\n  \"failed\": [\n    1,\n    2\n  ],\n"), std::string::npos)
        << output.out;
}

TEST(JsonFormat, TitleAfterTheAddress)
{
    AlbumResult result = Walked(1, {Song(1, u"夜曲", u"http://file1/a.mp3")});
    result.title = u"十一月的 \"萧邦\"";
    const CliOutput output = FormatJson(kSampleAddress, result);
    EXPECT_NE(output.out.find("\"address\": \"http://music.test/music/album?id=Btestalbum0000001\",\n"
                              "  \"title\": \"十一月的 \\\"萧邦\\\"\",\n  \"songCount\": 1,\n"),
              std::string::npos)
        << output.out;
}

// Archived songs are in neither "songs" nor "failed": "archived" follows "failed", when there are any.
TEST(JsonFormat, ArchivedSongsFollowTheFailedOnes)
{
    // The last set holds the archived places: 0 and 2 become 1 and 3, around the resolved song 2.
    const CliOutput output = FormatJson(kSampleAddress, Walked(3, {Song(2, u"b", u"http://file1/b.mp3")}, {}, {0, 2}));
    EXPECT_NE(output.out.find("\n  \"failed\": [],\n  \"archived\": [\n    1,\n    3\n  ],\n  \"message\": null\n"),
              std::string::npos)
        << output.out;
    const nlohmann::json document = nlohmann::json::parse(output.out);
    EXPECT_EQ(document.at("songs").size(), 1u);
    // Here place 0 failed and nothing is archived: unlike "failed", which is written even when
    // empty, "archived" is then left out.
    EXPECT_FALSE(nlohmann::json::parse(FormatJson(kSampleAddress, Walked(1, {}, {0})).out).contains("archived"));
}

TEST(JsonFormat, MessageWithCountsOfNothing)
{
    const CliOutput output = FormatJson(kSampleAddress, EndedWith(u"抱歉\r\n请检查。"));
    // In the raw string \n is a backslash and an n, the JSON escape: the message's "\r\n" has
    // become a single "\n". The message travels in the document, so the error text stays empty.
    EXPECT_EQ(output.out, R"({
  "address": "http://music.test/music/album?id=Btestalbum0000001",
  "title": null,
  "songCount": 0,
  "songs": [],
  "failed": [],
  "message": "抱歉\n请检查。"
}
)");
    EXPECT_EQ(output.err, "");
}

}  // namespace

namespace {

// Bytes that are not UTF-8, as a folder's name may hold them: each bad sequence reads as U+FFFD.
struct BadBytesCase {
    const char* name;
    std::string bytes;
    std::string readBack;
};

// The count of U+FFFD follows how far a sequence was valid. E6 99 is a good start cut short and
// gives one; C0 can never start a character and AF cannot stand alone, giving two; ED may not be
// followed by A0, so each of its three bytes gives one. The literals are split before "dir"
// because a hex escape would take the d as another digit.
const BadBytesCase kBadBytes[] = {
    {"LoneByteFF", "bad\xFF" "dir", "bad\xEF\xBF\xBD" "dir"},
    {"CutSequence", "\xE6\x99", "\xEF\xBF\xBD"},
    {"Overlong", "\xC0\xAF", "\xEF\xBF\xBD\xEF\xBF\xBD"},
    {"EncodedSurrogate", "\xED\xA0\x80", "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD"},
    {"ValidKept", "雨 & 晴", "雨 & 晴"},
};

class JsonBadBytes : public testing::TestWithParam<BadBytesCase> {};

// Every text from outside that json holds: the saved file, why it is untagged or not saved, and an
// album's error; the document is whole and parses back.
TEST_P(JsonBadBytes, BecomeValidUtf8)
{
    const std::string& bytes = GetParam().bytes;
    const std::string& back = GetParam().readBack;
    // Equal strings mark a valid case, which runs on every system.
    if (bytes != back && !HasPosixFiles())
        GTEST_SKIP() << "names here are UTF-16: a path holds no bytes that are not UTF-8";
    // Keys are places from 0: song 1 is saved but untagged, song 2 is not saved, so each reason
    // reaches the document by its own field.
    const std::map<int, SavedSong> saved{
        {0,
         {.path = text::PathOfUtf8(bytes + "/01. a.mp3"),
          .relativePath = {},
          .saved = true,
          .reason = {},
          .untagged = "tag " + bytes}},
        {1,
         {.path = text::PathOfUtf8(bytes + "/02. b.mp3"),
          .relativePath = {},
          .saved = false,
          .reason = "cannot write " + bytes}},
    };
    const AlbumResult result = Walked(2, {Song(1, u"a", u"http://file1/a.mp3"), Song(2, u"b", u"http://file1/b.mp3")});
    const nlohmann::json one = nlohmann::json::parse(FormatJson(kSampleAddress, {result, saved}).out);
    // The slash after the bad bytes must survive: for E6 99 the replacement may not swallow it as
    // the missing third byte.
    EXPECT_EQ(one.at("songs").at(0).at("file"), back + "/01. a.mp3");
    EXPECT_EQ(one.at("songs").at(0).at("untagged"), "tag " + back);
    EXPECT_EQ(one.at("notSaved").at(0).at("reason"), "cannot write " + back);

    // The first album has songs and no error, the second only an error, so both shapes of entry
    // pass through one array.
    const std::vector<AlbumEnd> albums{
        {.address = kSampleAddress, .songs = AlbumSongs(result, saved), .error = {}, .names = {}},
        {.address = u"http://h/b", .songs = {}, .error = "error in " + bytes, .names = {}}};
    const nlohmann::json several = nlohmann::json::parse(FormatJsonAlbums(albums));
    EXPECT_EQ(several.at(0).at("songs").at(0).at("file"), back + "/01. a.mp3");
    EXPECT_EQ(several.at(0).at("notSaved").at(0).at("reason"), "cannot write " + back);
    EXPECT_EQ(several.at(1).at("error"), "error in " + back);
}

INSTANTIATE_TEST_SUITE_P(JsonFormat, JsonBadBytes, testing::ValuesIn(kBadBytes), CaseName());

}  // namespace
