#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "cli/CliOutput.h"
#include "cli/TerminalText.h"
#include "cli/TextFormats.h"
#include "extract/Report.h"
#include "sorvane/BuildSettings.h"
#include "tests/cli/SampleOutcomes.h"
#include "tests/support/CaseName.h"
#include "text/Utf8.h"
#include "text/Utf8Path.h"

using namespace cli;

namespace {

using clitest::EndedWith;
using clitest::kSampleAddress;
using clitest::Song;
using clitest::Walked;

// UTF-16 text and the UTF-8 bytes expected for it. Two suites use it, one for TerminalText and one
// for LinkLine.
struct TextCase {
    const char* name;
    std::u16string text;
    std::string printed;
};

const TextCase kTexts[] = {
    {"LineBreaksBecomeNewlines", u"a\r\nb\r\nc", "a\nb\nc\n"},
    {"FinalBreakNotDoubled", u"a\r\n", "a\n"},
    {"FinalNewlineNotDoubled", u"a\n", "a\n"},
    {"LoneCarriageReturnKept", u"a\rb", "a\rb\n"},
    {"CarriageReturnBeforeBreakKept", u"a\r\r\n", "a\r\n"},
    {"EmptyTextIsAnEmptyLine", u"", "\n"},
    {"ChineseAsUtf8", u"晨光", "\xE6\x99\xA8\xE5\x85\x89\n"},
    {"LoneSurrogateReplaced", std::u16string(1, char16_t(0xD800)), "\xEF\xBF\xBD\n"},
};

class TerminalTextCases : public testing::TestWithParam<TextCase> {};

TEST_P(TerminalTextCases, Print)
{
    EXPECT_EQ(TerminalText(GetParam().text), GetParam().printed);
}

INSTANTIATE_TEST_SUITE_P(Output, TerminalTextCases, testing::ValuesIn(kTexts), CaseName());

struct StatusCase {
    const char* name;
    AlbumResult result;
    int status;
};

// The numbers are what scripts see, so they must not change. 0 needs all songs resolved; one
// failed song is enough for 3, and 3 stays even when all failed; 4 is for an album whose songs
// could not be listed at all.
const StatusCase kStatuses[] = {
    {"AllResolved", Walked(2, {Song(1, u"a", u"http://file1/a.mp3"), Song(2, u"b", u"http://file1/b.mp3")}), 0},
    {"SomeFailed", Walked(2, {Song(1, u"a", u"http://file1/a.mp3")}, {1}), 3},
    {"AllFailed", Walked(2, {}, {0, 1}), 3},
    {"PageNotFetched", EndedWith(u"message", AlbumOutcome::PageNotFetched), 4},
    {"PageEmpty", EndedWith(u"message", AlbumOutcome::PageEmpty), 4},
    {"NoSongs", EndedWith(u"message", AlbumOutcome::NoSongs), 4},
};

class ExitStatuses : public testing::TestWithParam<StatusCase> {};

TEST_P(ExitStatuses, FollowTheOutcome)
{
    // The cast compares the plain number, so renaming a status changes nothing here but
    // renumbering it fails.
    EXPECT_EQ(static_cast<int>(StatusOf(GetParam().result)), GetParam().status);
}

INSTANTIATE_TEST_SUITE_P(Output, ExitStatuses, testing::ValuesIn(kStatuses), CaseName());

// Two small albums in every plain-text format, with the exact lines the command prints.
const AlbumResult kAllResolved =
    Walked(2, {Song(1, u"晨光", u"http://file1/a.mp3"), Song(2, u"海边的风", u"http://file1/b.mp3")});
// Walked takes failed songs by position from 0, while songs are numbered from 1: {1} is song 2,
// and the messages say 2. The link ending in .MP3 shows that the extension keeps its case in file
// names.
const AlbumResult kSecondOfThreeFailed =
    Walked(3, {Song(1, u"晨光", u"http://file1/a.mp3"), Song(3, u"星河", u"http://file2/c.MP3")}, {1});
// The first name has a question mark and a final dot, which the portable form must change, and its
// link has no extension to add to the file name.
const AlbumResult kOddNames = Walked(2, {Song(1, u"a?b.", u"http://file1/a"), Song(2, u"晴天", u"http://file1/b.mp3")});

// Songs 2 and 4 were in the download archive, and song 3 failed.
const AlbumResult kArchivedAndFailed = Walked(4, {Song(1, u"晨光", u"http://file1/a.mp3")}, {2}, {1, 3});
// The fourth argument lists archived songs, again by position from 0; with no links and no
// failures, only the message about the archive is left to print.
const AlbumResult kAllArchived = Walked(2, {}, {}, {0, 1});
// Shared by the rows that use kArchivedAndFailed, whose archived positions {1, 3} are printed as
// songs 2 and 4.
const std::string kTwoOfFourArchived =
    "sorvane-cli: 2 of 4 songs are in the download archive, not fetched again: 2, 4\n";

// Takes the album by value, so the shared sample it is called with stays untitled.
AlbumResult WithTitle(AlbumResult result, std::u16string title)
{
    result.title = std::move(title);
    return result;
}

// A title with a line break, which must not break the playlist's lines.
const AlbumResult kTitled = WithTitle(kAllResolved, u"城市的\r\n回声");

struct FormatCase {
    const char* name;
    OutputFormat format;
    AlbumResult result;
    std::string out;
    std::string err;
    SongFileNames names = {};
    std::optional<std::map<int, SavedSong>> saved = std::nullopt;  // with --download
};

// Of kSecondOfThreeFailed, with --download: song 1 saved, song 3 refused for its size.
const std::map<int, SavedSong> kThirdNotSaved = {
    {0,
     {.path = text::PathOfUtf8("/music/1. 晨光.mp3"), .relativePath = text::PathOfUtf8("1. 晨光.mp3"), .saved = true}},
    {2,
     {.path = text::PathOfUtf8("/music/3. 星河.MP3"),
      .relativePath = text::PathOfUtf8("3. 星河.MP3"),
      .reason = "the file is 9000 bytes, more than the 4096 allowed (--max-filesize)"}},
};
const std::string kThirdNotSavedNote =
    "sorvane-cli: song 3 was not saved: the file is 9000 bytes, more than the 4096 allowed (--max-filesize)\n";

// The report of kSecondOfThreeFailed, whether or not its third song was saved.
const char* const kSecondOfThreeFailedReport =
    "十分抱歉，经过25次尝试，还是有1首歌没能得到链接。这可能是因为短时间内大量下载，导致IP被Google记录，"
    "下载需要输入验证码导致。\n"
    "这些歌曲的序号是：2. \n"
    "您可以手动尝试连接，如果不需验证码也可下载，请联系" SORVANE_CONTACT_ADDRESS "，不胜感激。\n"
    "但是本次依旧得到了以下链接，点击复制到剪切板可以批量下载：\n"
    "1. 晨光\n"
    "http://file1/a.mp3\n"
    "3. 星河\n"
    "http://file2/c.MP3\n";

const FormatCase kFormats[] = {
    {"AllResolvedReport", OutputFormat::Report, kAllResolved,
     "获取全部链接，共有音乐2首，点击复制到剪切板可批量下载：\n"
     "1. 晨光\n"
     "http://file1/a.mp3\n"
     "2. 海边的风\n"
     "http://file1/b.mp3\n",
     ""},
    {"SomeFailedReport", OutputFormat::Report, kSecondOfThreeFailed,
     kSecondOfThreeFailedReport,
     ""},
    {"AllResolvedLinks", OutputFormat::Links, kAllResolved, "http://file1/a.mp3\nhttp://file1/b.mp3\n", ""},
    {"SomeFailedLinks", OutputFormat::Links, kSecondOfThreeFailed, "http://file1/a.mp3\nhttp://file2/c.MP3\n",
     "sorvane-cli: 1 of 3 songs have no link: 2\n"},
    {"AllResolvedAria2", OutputFormat::Aria2, kAllResolved,
     "http://file1/a.mp3\n"
     "  out=1. 晨光.mp3\n"
     "http://file1/b.mp3\n"
     "  out=2. 海边的风.mp3\n",
     ""},
    {"SomeFailedAria2", OutputFormat::Aria2, kSecondOfThreeFailed,
     "http://file1/a.mp3\n"
     "  out=1. 晨光.mp3\n"
     "http://file2/c.MP3\n"
     "  out=3. 星河.MP3\n",
     "sorvane-cli: 1 of 3 songs have no link: 2\n"},
    {"LinksOfSongsWithAndWithoutLinks", OutputFormat::Links,
     Walked(5, {Song(1, u"a", u"http://file1/a.mp3"), Song(3, u"c", u"http://file1/c.MP3"), Song(4, u"d", u"")},
            {1, 4}),
     "http://file1/a.mp3\nhttp://file1/c.MP3\n", "sorvane-cli: 2 of 5 songs have no link: 2, 5\n"},
    {"LinkWithLineBreakStaysOneLine", OutputFormat::Links, Walked(1, {Song(1, u"a", u"http://file1/a\r\n  dir=/.mp3")}),
     "http://file1/a%0D%0A  dir=/.mp3\n", ""},
    {"Aria2EachLinkFollowedByItsFileName", OutputFormat::Aria2,
     Walked(12,
            {Song(1, u"晨光", u"http://file1/a.mp3"), Song(2, u"a/b", u""), Song(11, u"星河", u"http://file2/b.MP3")},
            {2, 3, 4, 5, 6, 7, 8, 9, 11}),
     "http://file1/a.mp3\n"
     "  out=01. 晨光.mp3\n"
     "http://file2/b.MP3\n"
     "  out=11. 星河.MP3\n",
     "sorvane-cli: 9 of 12 songs have no link: 3, 4, 5, 6, 7, 8, 9, 10, 12\n"},
    // aria2 reads a line that starts with a blank as an option of the address before.
    {"Aria2LinkStartingWithBlankStaysAnAddress", OutputFormat::Aria2,
     Walked(1, {Song(1, u"a", u" http://file1/a.mp3")}),
     "%20http://file1/a.mp3\n"
     "  out=1. a.mp3\n",
     ""},
    // With several albums, each file goes into its album's folder, as --download saves it; the
    // portable names replace what FAT refuses.
    {"Aria2FileNamesCarryTheAlbumsFolder", OutputFormat::Aria2, kOddNames,
     "http://file1/a\n"
     "  out=Balbum/1. a?b.\n"
     "http://file1/b.mp3\n"
     "  out=Balbum/2. 晴天.mp3\n",
     "", SongFileNames{.albumFolder = "Balbum"}},
    {"Aria2FileNamesInTheirPortableForm", OutputFormat::Aria2, kOddNames,
     "http://file1/a\n"
     "  out=1. a_b\n"
     "http://file1/b.mp3\n"
     "  out=2. 晴天.mp3\n",
     "", SongFileNames{.portable = true}},
    // Archived songs were neither resolved nor fetched: no format lists them, stderr names them,
    // and the report claims no failure for them.
    {"ArchivedReport", OutputFormat::Report, kArchivedAndFailed,
     "十分抱歉，经过25次尝试，还是有1首歌没能得到链接。这可能是因为短时间内大量下载，导致IP被Google记录，"
     "下载需要输入验证码导致。\n"
     "这些歌曲的序号是：3. \n"
     "您可以手动尝试连接，如果不需验证码也可下载，请联系" SORVANE_CONTACT_ADDRESS "，不胜感激。\n"
     "但是本次依旧得到了以下链接，点击复制到剪切板可以批量下载：\n"
     "1. 晨光\n"
     "http://file1/a.mp3\n",
     kTwoOfFourArchived},
    {"ArchivedLinks", OutputFormat::Links, kArchivedAndFailed, "http://file1/a.mp3\n",
     "sorvane-cli: 1 of 4 songs have no link: 3\n" + kTwoOfFourArchived},
    {"ArchivedAria2", OutputFormat::Aria2, kArchivedAndFailed, "http://file1/a.mp3\n  out=1. 晨光.mp3\n",
     "sorvane-cli: 1 of 4 songs have no link: 3\n" + kTwoOfFourArchived},
    {"ArchivedM3u", OutputFormat::M3u, kArchivedAndFailed, "#EXTM3U\n#EXTINF:-1,1. 晨光\nhttp://file1/a.mp3\n",
     "sorvane-cli: 1 of 4 songs have no link: 3\n" + kTwoOfFourArchived},
    {"AllArchivedReport", OutputFormat::Report, kAllArchived, "",
     "sorvane-cli: 2 of 2 songs are in the download archive, not fetched again: 1, 2\n"},
    {"AllArchivedLinks", OutputFormat::Links, kAllArchived, "",
     "sorvane-cli: 2 of 2 songs are in the download archive, not fetched again: 1, 2\n"},
    // A song that resolved but was not saved keeps its link where the format lists links, and is
    // no song without a link: its own line on stderr says why it was not saved.
    {"NotSavedReport", OutputFormat::Report, kSecondOfThreeFailed,
     kSecondOfThreeFailedReport,
     kThirdNotSavedNote, {}, kThirdNotSaved},
    {"NotSavedLinks", OutputFormat::Links, kSecondOfThreeFailed, "http://file1/a.mp3\nhttp://file2/c.MP3\n",
     "sorvane-cli: 1 of 3 songs have no link: 2\n" + kThirdNotSavedNote, {}, kThirdNotSaved},
    {"NotSavedAria2", OutputFormat::Aria2, kSecondOfThreeFailed,
     "http://file1/a.mp3\n"
     "  out=1. 晨光.mp3\n"
     "http://file2/c.MP3\n"
     "  out=3. 星河.MP3\n",
     "sorvane-cli: 1 of 3 songs have no link: 2\n" + kThirdNotSavedNote, {}, kThirdNotSaved},
    // The playlist of the saved files has no line for the song without a file.
    {"NotSavedM3u", OutputFormat::M3u, kSecondOfThreeFailed, "#EXTM3U\n#EXTINF:-1,1. 晨光\n1. 晨光.mp3\n",
     "sorvane-cli: 1 of 3 songs have no link: 2\n" + kThirdNotSavedNote, {}, kThirdNotSaved},
    {"AllSavedLinks", OutputFormat::Links, kAllResolved, "http://file1/a.mp3\nhttp://file1/b.mp3\n", "", {},
     std::map<int, SavedSong>{{0, {.saved = true}}, {1, {.saved = true}}}},
    {"UntitledM3u", OutputFormat::M3u, kAllResolved,
     "#EXTM3U\n"
     "#EXTINF:-1,1. 晨光\n"
     "http://file1/a.mp3\n"
     "#EXTINF:-1,2. 海边的风\n"
     "http://file1/b.mp3\n",
     ""},
    {"TitledM3uNamesThePlaylist", OutputFormat::M3u, kTitled,
     "#EXTM3U\n"
     "#PLAYLIST:城市的  回声\n"
     "#EXTINF:-1,1. 晨光\n"
     "http://file1/a.mp3\n"
     "#EXTINF:-1,2. 海边的风\n"
     "http://file1/b.mp3\n",
     ""},
};

// Serves only the table's tests, which run under Output/Formats; the plain TEST below carries the
// same name but does not use this class.
class Formats : public testing::TestWithParam<FormatCase> {};

TEST_P(Formats, PrintExactlyTheseLines)
{
    const CliOutput output =
        FormatOutcome(GetParam().format, kSampleAddress, {GetParam().result, GetParam().saved}, GetParam().names);
    EXPECT_EQ(output.out, GetParam().out);
    EXPECT_EQ(output.err, GetParam().err);
}

INSTANTIATE_TEST_SUITE_P(Output, Formats, testing::ValuesIn(kFormats), CaseName());

// json keeps a song not saved out of "songs" and among "failed", and stderr says why.
TEST(Formats, JsonCountsASongNotSavedAsFailed)
{
    const CliOutput output =
        FormatOutcome(OutputFormat::Json, kSampleAddress, {kSecondOfThreeFailed, kThirdNotSaved});
    const auto document = nlohmann::json::parse(output.out);
    ASSERT_EQ(document["songs"].size(), 1u);
    EXPECT_EQ(document["songs"][0]["file"], "/music/1. 晨光.mp3");
    EXPECT_EQ(document["failed"], nlohmann::json({2, 3}));
    ASSERT_EQ(document["notSaved"].size(), 1u);
    EXPECT_EQ(document["notSaved"][0]["number"], 3);
    EXPECT_EQ(document["notSaved"][0]["reason"], kThirdNotSaved.at(2).reason);
    EXPECT_EQ(output.err, kThirdNotSavedNote);
}

AlbumEnd Ended(AlbumResult result, std::optional<std::map<int, SavedSong>> saved = std::nullopt)
{
    return {.address = kSampleAddress, .songs = AlbumSongs(std::move(result), std::move(saved)), .names = {}};
}

// Names and links the report is written from piece by piece: the command line's report is the
// window's text as a terminal prints it, whatever stands at a piece's ends.
struct ReportPiecesCase {
    const char* name;
    std::u16string songName;
    std::u16string link;
};

const ReportPiecesCase kReportPieces[] = {
    {"LineBreakInside", u"Line\r\nBreak", u"http://file1/a.mp3"},
    {"CarriageReturnAtTheEnd", u"Ends\r", u"http://file1/a.mp3\r"},
    {"LineFeedAtTheStart", u"\nStarts", u"\nhttp://file1/a.mp3"},
    {"LoneSurrogates", std::u16string(u"a") + char16_t(0xD83C), char16_t(0xDFB5) + std::u16string(u"http://file1/a")},
    {"Empty", u"", u""},
};

class ReportPieces : public testing::TestWithParam<ReportPiecesCase> {};

TEST_P(ReportPieces, WriteTheWindowsTextAsATerminalPrintsIt)
{
    const ReportPiecesCase& c = GetParam();
    for (const std::vector<std::int32_t>& failed : {std::vector<std::int32_t>{}, std::vector<std::int32_t>{1}}) {
        const AlbumResult result = Walked(3, {Song(1, c.songName, c.link), Song(3, c.songName + u"3", c.link)}, failed);
        EXPECT_EQ(FormatReport(result).out, TerminalText(BuildReport(result.job))) << failed.size();
    }
}

INSTANTIATE_TEST_SUITE_P(Output, ReportPieces, testing::ValuesIn(kReportPieces), CaseName());

// Several albums in one json array: each album counts its own songs not saved among its failed,
// in page order with the songs that have no link, before them or after.
TEST(Formats, JsonOfSeveralAlbumsCountsEachAlbumsSongsNotSaved)
{
    const AlbumResult walked = Walked(4, {Song(1, u"a", u"http://file1/a.mp3"), Song(3, u"c", u"http://file1/c.mp3"),
                                          Song(4, u"d", u"http://file1/d.mp3")},
                                      {1});
    const std::vector<AlbumEnd> albums = {
        Ended(walked, std::map<int, SavedSong>{{0, {.reason = "first"}}, {2, {.saved = true}}, {3, {.reason = "last"}}}),
        Ended(walked, std::map<int, SavedSong>{{0, {.saved = true}}, {2, {.saved = true}}, {3, {.saved = true}}}),
        Ended(walked)};
    const auto document = nlohmann::json::parse(FormatAlbums(OutputFormat::Json, albums, albums.size()).out);
    ASSERT_EQ(document.size(), 3u);
    EXPECT_EQ(document[0]["failed"], nlohmann::json({1, 2, 4}));
    ASSERT_EQ(document[0]["songs"].size(), 1u);
    EXPECT_EQ(document[0]["songs"][0]["number"], 3);
    EXPECT_EQ(document[0]["notSaved"].size(), 2u);
    for (const std::size_t album : {1u, 2u}) {
        EXPECT_EQ(document[album]["failed"], nlohmann::json({2})) << album;
        EXPECT_EQ(document[album]["songs"].size(), 3u) << album;
    }
}

// Every song has a link, one was not saved: the run failed some songs, as the manual page says.
TEST(ExitStatuses, SongNotSavedIsAFailedSong)
{
    const AlbumResult walked = Walked(2, {Song(1, u"a", u"http://file1/a.mp3"), Song(2, u"b", u"http://file1/b.mp3")});
    const std::map<int, SavedSong> oneNotSaved = {{0, {.saved = true}}, {1, {.reason = "why"}}};
    EXPECT_EQ(StatusOf(Ended(walked, oneNotSaved)), ExitStatus::SomeFailed);
    EXPECT_EQ(StatusOf(Ended(walked, std::map<int, SavedSong>{{0, {.saved = true}}, {1, {.saved = true}}})),
              ExitStatus::Success);
    EXPECT_EQ(StatusOf(Ended(walked)), ExitStatus::Success);
}

struct SeveralCase {
    const char* name;
    OutputFormat format;
    std::string err;
};

// With several albums, every note on stderr says which album it is about.
const std::string kSecondAlbum = "sorvane-cli: album 2 of 2 (" + text::ToUtf8(kSampleAddress) + "): ";
const SeveralCase kSeveral[] = {
    {"Report", OutputFormat::Report, kSecondAlbum + kThirdNotSavedNote.substr(13)},
    {"Links", OutputFormat::Links,
     kSecondAlbum + "1 of 3 songs have no link: 2\n" + kSecondAlbum + kThirdNotSavedNote.substr(13)},
    {"Json", OutputFormat::Json, kSecondAlbum + kThirdNotSavedNote.substr(13)},
    {"M3u", OutputFormat::M3u,
     kSecondAlbum + "1 of 3 songs have no link: 2\n" + kSecondAlbum + kThirdNotSavedNote.substr(13)},
};

class SeveralAlbums : public testing::TestWithParam<SeveralCase> {};

TEST_P(SeveralAlbums, NameTheAlbumOfEachNote)
{
    const std::vector<AlbumEnd> albums = {Ended(kAllResolved), Ended(kSecondOfThreeFailed, kThirdNotSaved)};
    EXPECT_EQ(FormatAlbums(GetParam().format, albums, albums.size()).err, GetParam().err);
}

INSTANTIATE_TEST_SUITE_P(Output, SeveralAlbums, testing::ValuesIn(kSeveral), CaseName());

// The album's title is the playlist's and json's alone: the other formats stay byte for byte.
TEST(Formats, OtherThanM3uAndJsonIgnoreTheTitle)
{
    for (const OutputFormat format : {OutputFormat::Report, OutputFormat::Links, OutputFormat::Aria2}) {
        // The two albums differ in nothing but the title, so any difference in the output comes
        // from it.
        const CliOutput titled = FormatOutcome(format, kSampleAddress, kTitled);
        const CliOutput untitled = FormatOutcome(format, kSampleAddress, kAllResolved);
        // The format's number is added to the failure, as the loop would otherwise not tell which
        // format broke.
        EXPECT_EQ(titled.out, untitled.out) << static_cast<int>(format);
        EXPECT_EQ(titled.err, untitled.err) << static_cast<int>(format);
    }
}

// Has no album field, because all rows print the same two-line message.
struct MessageCase {
    const char* name;
    OutputFormat format;
    std::string out;
    std::string err;
};

// The report shows the message as the window does; the link lists keep standard output for links.
const MessageCase kMessages[] = {
    {"ReportPrintsIt", OutputFormat::Report, "第一行\n第二行\n", ""},
    {"LinksLeaveItToStandardError", OutputFormat::Links, "", "第一行\n第二行\n"},
    {"Aria2LeavesItToStandardError", OutputFormat::Aria2, "", "第一行\n第二行\n"},
};

class Messages : public testing::TestWithParam<MessageCase> {};

TEST_P(Messages, GoWhereTheFormatPutsThem)
{
    // The message arrives with a carriage return and newline and without a final break; it must
    // come out with plain newlines and a closing one, whichever stream it goes to.
    const CliOutput output = FormatOutcome(GetParam().format, kSampleAddress, EndedWith(u"第一行\r\n第二行"));
    EXPECT_EQ(output.out, GetParam().out);
    EXPECT_EQ(output.err, GetParam().err);
}

INSTANTIATE_TEST_SUITE_P(Output, Messages, testing::ValuesIn(kMessages), CaseName());

TEST(LinkLine, EscapesEveryControlCharacterAndKeepsTheRest)
{
    // Each control character becomes a percent sign and two upper-case hex digits: tab is %09, DEL
    // %7F. A blank inside the link and the Chinese characters are left alone, so this is no
    // general URL encoding.
    EXPECT_EQ(LinkLine(u"http://file1/\t\x7F\x01/夜 航.mp3"), "http://file1/%09%7F%01/夜 航.mp3\n");
}

// aria2 reads a line that starts with a blank as an option and one that starts with "#" as a
// comment; the link's first character is escaped so that the line stays an address.
const TextCase kLinkStarts[] = {
    {"FirstBlank", u" http://file1/a.mp3", "%20http://file1/a.mp3\n"},
    {"TwoBlanks", u"  out=a.mp3", "%20 out=a.mp3\n"},
    {"FirstHash", u"#http://file1/a.mp3", "%23http://file1/a.mp3\n"},
    {"LaterBlankAndHashKept", u"http://file1/a b#c.mp3", "http://file1/a b#c.mp3\n"},
};

class LinkLineStarts : public testing::TestWithParam<TextCase> {};

TEST_P(LinkLineStarts, StayAnAddress)
{
    // Only the first character is ever changed for its place: with two leading blanks the first
    // becomes %20 and the second stays, since the line now starts with a percent sign. A blank or
    // "#" further on has no special meaning and is kept.
    EXPECT_EQ(LinkLine(GetParam().text), GetParam().printed);
}

INSTANTIATE_TEST_SUITE_P(Output, LinkLineStarts, testing::ValuesIn(kLinkStarts), CaseName());

}  // namespace
