/*
 * Feeds catalogue text to the parser and checks what comes out: how a scenario token changes a
 * song, a file or an album, how generated songs are numbered, and what error text a bad line
 * gives. The later tests load the shipped catalogue from SORVANE_STANDIN_CATALOGUE, a path the
 * build has to define, and pin its albums, songs, files and names. Most cases are rows of a table
 * run through a parameterised suite. A test parses or loads its own catalogue, so no parsed state
 * passes from one test to another and their order does not matter.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <string>

#include "standin/CatalogueFile.h"
#include "tests/standin/CatalogueText.h"
#include "tests/support/CaseName.h"
#include "text/Utf8.h"

namespace {

using standin::Catalogue;
using standin::CatalogueError;
using standin::Delivery;
using standin::FileScenario;
using namespace std::chrono_literals;

using standintest::ParseCatalogueText;

constexpr const char* kAlbumLine = "album Balbum00000000001 normal A\n";

// An album line, then `songLine`.
std::string AfterAlbum(const std::string& songLine)
{
    return kAlbumLine + songLine + "\n";
}

// A song of scenario `token`, as the only song of an album.
std::string SongLine(const std::string& token)
{
    return "song Ssong000000000001 " + token + " http://file1.top100.cn/a.mp3 N";
}

// What a song's scenario decides, compared as one value.
struct Behaviour {
    // Comes from the verify token: verify=25 gives 25, and a song without that token has 0.
    int codeRequests;
    // Comes from the delay token, counted in milliseconds: delay=2000 gives 2000ms.
    std::chrono::milliseconds delay;
    Delivery delivery;

    // Compares all three members, and a member added later joins the comparison by itself. The
    // tables' brace lists would then leave it at its default value unless they are extended.
    bool operator==(const Behaviour&) const = default;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// Behaviour; without it a failed comparison would print raw bytes. Delivery appears as its number,
// in the order of its enumerators.
void PrintTo(const Behaviour& behaviour, std::ostream* out)
{
    *out << "{codeRequests " << behaviour.codeRequests << ", delay " << behaviour.delay.count() << " ms, delivery "
         << static_cast<int>(behaviour.delivery) << "}";
}

// Takes just the fields that describe the song's page. The file's scenario, content, size and
// retry seconds are left out, which lets the file tests use this value to show that a file token
// did not touch the page.
Behaviour BehaviourOf(const standin::Song& song)
{
    return {song.codeRequests, song.delay, song.delivery};
}

// What verify=always must be stored as: the greatest int, in the same field that holds a plain
// count such as 25.
constexpr int kAlways = std::numeric_limits<int>::max();

// One row: the token as it stands in a song line, and the three page values the parsed song must
// then have. Two suites share the rows, one for a listed song and one for generated songs.
struct SongScenarioCase {
    const char* name;
    const char* token;
    Behaviour behaviour;
};

class SongScenarioTest : public testing::TestWithParam<SongScenarioCase> {};

// The token travels through SongLine and AfterAlbum into a two-line catalogue, and the song read
// back is reduced to a Behaviour, so a token that sets the right field but also disturbs another
// one fails as well.
TEST_P(SongScenarioTest, SetsWhatTheScenarioNames)
{
    const Catalogue catalogue = ParseCatalogueText(AfterAlbum(SongLine(GetParam().token)));
    EXPECT_EQ(BehaviourOf(*catalogue.FindSong("Ssong000000000001")), GetParam().behaviour);
}

// Kept in a variable because both suites below instantiate from it. The 5 in drip=5 and
// drip-head=5 is not part of Behaviour, so these rows check that the value is accepted and which
// delivery it leads to, not where the number is stored.
const auto kSongScenarios =
    testing::Values(SongScenarioCase{"Normal", "normal", {0, 0ms, Delivery::Whole}},
                    SongScenarioCase{"VerifyTwentyFiveTimes", "verify=25", {25, 0ms, Delivery::Whole}},
                    SongScenarioCase{"VerifyAlways", "verify=always", {kAlways, 0ms, Delivery::Whole}},
                    SongScenarioCase{"Drop", "drop", {0, 0ms, Delivery::Dropped}},
                    SongScenarioCase{"Cut", "cut", {0, 0ms, Delivery::Cut}},
                    SongScenarioCase{"DelayTwoSeconds", "delay=2000", {0, 2000ms, Delivery::Whole}},
                    SongScenarioCase{"Drip", "drip=5", {0, 0ms, Delivery::Dripped}},
                    // A key that starts with another's ("drip") is its own scenario.
                    SongScenarioCase{"DripHeadIsNoDrip", "drip-head=5", {0, 0ms, Delivery::Whole}});

// CaseName() supplies the test names here and in the other tables. GoogleTest needs them unique
// within one instantiation and made of letters, digits and underscores, so a new row needs a name
// of that kind.
INSTANTIATE_TEST_SUITE_P(Scenarios, SongScenarioTest, kSongScenarios, CaseName());

class GeneratedSongScenarioTest : public testing::TestWithParam<SongScenarioCase> {};

// Runs the same rows through a generate album. With generate=3 the one song line becomes
// Sgenerated0000001 to Sgenerated0000003, and the scenario has to reach all three, not just the
// first.
TEST_P(GeneratedSongScenarioTest, EveryGeneratedSongPlaysTheScenarioOfItsLine)
{
    // The token is wrapped in std::string because a string literal and a const char* cannot be
    // joined with +. The id pattern is 16 fixed characters and one #, which makes 17 once a single
    // digit replaces the #.
    const Catalogue catalogue =
        ParseCatalogueText("album Bgenerated0000001 generate=3 Many\n"
                           "song Sgenerated000000# " +
                           std::string(GetParam().token) + " http://file1.top100.cn/g/#.mp3 N#\n");
    // A reference into the catalogue, valid as long as that local lives.
    const auto& ids = catalogue.FindAlbum("Bgenerated0000001")->songIds;
    // Must stop the test before the loop: with an empty list the loop would check nothing and the
    // test would pass.
    ASSERT_EQ(ids.size(), 3u);
    for (const std::string& id : ids)
        EXPECT_EQ(BehaviourOf(*catalogue.FindSong(id)), GetParam().behaviour) << id;
}

INSTANTIATE_TEST_SUITE_P(Scenarios, GeneratedSongScenarioTest, kSongScenarios, CaseName());

// A row for the tokens that begin with file=, which act on the song's file and not on its page.
// The same word can mean either: cut changes the page's delivery, while file=cut changes the
// file's scenario.
struct FileTokenCase {
    const char* name;
    const char* token;
    FileScenario scenario;
};

class FileTokenTest : public testing::TestWithParam<FileTokenCase> {};

// Checks both sides: the file scenario is the one named, and the page still behaves as a normal
// one.
TEST_P(FileTokenTest, SetsTheFilesScenarioAndLeavesThePageAlone)
{
    const Catalogue catalogue = ParseCatalogueText(AfterAlbum(SongLine(GetParam().token)));
    const standin::Song& song = *catalogue.FindSong("Ssong000000000001");
    EXPECT_EQ(song.fileScenario, GetParam().scenario);
    // The parentheses around Behaviour{...} are needed, because the preprocessor would otherwise
    // split the macro's arguments at the commas inside the braces. The value is what the token
    // normal gives.
    EXPECT_EQ(BehaviourOf(song), (Behaviour{0, 0ms, Delivery::Whole}));
}

// The first row has no file= token and shows the default. Several tokens start with another one,
// such as verify-audio-always, chunked-cut and changes-no-etag, and must not be taken for the
// shorter token. 503-once and retry-after=3 share one scenario and differ in the seconds, which
// RetryAfterTokenTest checks.
INSTANTIATE_TEST_SUITE_P(
    Scenarios, FileTokenTest,
    testing::Values(FileTokenCase{"PageScenario", "normal", FileScenario::Normal},
                    FileTokenCase{"Normal", "file=normal", FileScenario::Normal},
                    FileTokenCase{"Cut", "file=cut", FileScenario::Cut},
                    FileTokenCase{"NoRange", "file=no-range", FileScenario::NoRange},
                    FileTokenCase{"VerifyAudio", "file=verify-audio", FileScenario::VerifyAudio},
                    FileTokenCase{"VerifyAudioAlways", "file=verify-audio-always", FileScenario::VerifyAudioAlways},
                    FileTokenCase{"VerifyHtml", "file=verify-html", FileScenario::VerifyHtml},
                    FileTokenCase{"VerifyHtmlAlways", "file=verify-html-always", FileScenario::VerifyHtmlAlways},
                    FileTokenCase{"LyingLength", "file=lying-length", FileScenario::LyingLength},
                    FileTokenCase{"Stall", "file=stall", FileScenario::Stalled},
                    FileTokenCase{"NotFound", "file=404", FileScenario::NotFound},
                    FileTokenCase{"WrongRange", "file=wrong-range", FileScenario::WrongRange},
                    FileTokenCase{"UnavailableOnce", "file=503-once", FileScenario::UnavailableOnce},
                    FileTokenCase{"RetryAfter", "file=retry-after=3", FileScenario::UnavailableOnce},
                    FileTokenCase{"Chunked", "file=chunked", FileScenario::Chunked},
                    FileTokenCase{"ChunkedCut", "file=chunked-cut", FileScenario::ChunkedCut},
                    FileTokenCase{"CloseDelimited", "file=close-delimited", FileScenario::CloseDelimited},
                    FileTokenCase{"CloseReset", "file=close-reset", FileScenario::CloseReset},
                    FileTokenCase{"HugeLength", "file=huge-length", FileScenario::HugeLength},
                    FileTokenCase{"Endless", "file=endless", FileScenario::Endless},
                    FileTokenCase{"Changes", "file=changes", FileScenario::Changes},
                    FileTokenCase{"ChangesNoETag", "file=changes-no-etag", FileScenario::ChangesNoETag}),
    CaseName());

struct ContentTokenCase {
    const char* name;
    const char* token;
    standin::FileContent content;
};

class ContentTokenTest : public testing::TestWithParam<ContentTokenCase> {};

// A content= token may change what the file holds and nothing else compared here: the file's
// scenario stays Normal and the page stays plain. The row Unsaid shows that a song without the
// token holds Mp3.
TEST_P(ContentTokenTest, SetsWhatTheFileHoldsAndLeavesTheRestAlone)
{
    const Catalogue catalogue = ParseCatalogueText(AfterAlbum(SongLine(GetParam().token)));
    const standin::Song& song = *catalogue.FindSong("Ssong000000000001");
    EXPECT_EQ(song.fileContent, GetParam().content);
    EXPECT_EQ(song.fileScenario, FileScenario::Normal);
    EXPECT_EQ(BehaviourOf(song), (Behaviour{0, 0ms, Delivery::Whole}));
}

INSTANTIATE_TEST_SUITE_P(Scenarios, ContentTokenTest,
                         testing::Values(ContentTokenCase{"Unsaid", "normal", standin::FileContent::Mp3},
                                         ContentTokenCase{"Mp3", "content=mp3", standin::FileContent::Mp3},
                                         ContentTokenCase{"Id3v23", "content=id3v23", standin::FileContent::Id3v23},
                                         ContentTokenCase{"Id3v24", "content=id3v24", standin::FileContent::Id3v24},
                                         ContentTokenCase{"Aac", "content=aac", standin::FileContent::Aac}),
                         CaseName());

struct RetryAfterTokenCase {
    const char* name;
    const char* token;
    std::chrono::seconds retryAfter;
};

class RetryAfterTokenTest : public testing::TestWithParam<RetryAfterTokenCase> {};

// Reads the wait a song's file asks for, a field that neither FileScenario nor Behaviour shows.
TEST_P(RetryAfterTokenTest, SetsTheSecondsTheFirstAnswerAsksFor)
{
    const Catalogue catalogue = ParseCatalogueText(AfterAlbum(SongLine(GetParam().token)));
    EXPECT_EQ(catalogue.FindSong("Ssong000000000001")->retryAfter, GetParam().retryAfter);
}

// Covers the ends of the accepted range, 0 and 86400, both included; 86401 is among the error
// cases. 503-once names no number and gives one second. Leading zeros do not make the number
// octal: 0600 is 600 seconds.
INSTANTIATE_TEST_SUITE_P(Scenarios, RetryAfterTokenTest,
                         testing::Values(RetryAfterTokenCase{"UnavailableOnceAsksForOne", "file=503-once", 1s},
                                         RetryAfterTokenCase{"Zero", "file=retry-after=0", 0s},
                                         RetryAfterTokenCase{"Three", "file=retry-after=3", 3s},
                                         RetryAfterTokenCase{"LeadingZeros", "file=retry-after=0600", 600s},
                                         RetryAfterTokenCase{"ADay", "file=retry-after=86400", 86400s}),
                         CaseName());

// Shows how far file-size reaches. The first album gets three songs, two generated and one listed
// after them, and all have 1048576 bytes; the next album names no size, and its song falls back to
// the default, so the value must not carry over.
TEST(CatalogueTest, AnAlbumsFileSizeHoldsForItsSongsAlone)
{
    const Catalogue catalogue =
        ParseCatalogueText("album Bgenerated0000001 generate=2,file-size=1048576 Large\n"
                           "song Sgenerated000000# normal http://file1.top100.cn/g/#.mp3 N#\n"
                           "song Slistedafter00001 normal http://file1.top100.cn/after.mp3 After\n"
                           "album Bdefaultsize00001 status=200,normal Small\n"
                           "song Sdefaultsize00001 normal http://file1.top100.cn/small.mp3 Small\n");
    EXPECT_EQ(catalogue.FindAlbum("Bgenerated0000001")->songIds.size(), 3u);
    EXPECT_EQ(catalogue.FindSong("Sgenerated0000001")->fileSize, 1048576u);
    EXPECT_EQ(catalogue.FindSong("Sgenerated0000002")->fileSize, 1048576u);
    EXPECT_EQ(catalogue.FindSong("Slistedafter00001")->fileSize, 1048576u);
    EXPECT_EQ(catalogue.FindSong("Sdefaultsize00001")->fileSize, standin::kDefaultSongFileBytes);
}

// file=huge-length takes precedence over the album's file-size for that one song. The next song of
// the same album still gets the album's 204800 bytes, so the huge size does not leak to its
// neighbour.
TEST(CatalogueTest, AHugeFileIsTenTerabytesWhateverItsAlbumSays)
{
    const Catalogue catalogue =
        ParseCatalogueText("album Bsmallfiles000001 file-size=204800 Small\n"
                           "song Shugefile00000001 file=huge-length http://file1.top100.cn/huge.mp3 Huge\n"
                           "song Ssmallfile0000002 file=chunked http://file1.top100.cn/small.mp3 Small\n");
    // Written as a number before the comparison with the constant, so that a changed
    // kHugeSongFileBytes fails here and does not simply agree with itself.
    EXPECT_EQ(catalogue.FindSong("Shugefile00000001")->fileSize, 10'000'000'000'000u);
    EXPECT_EQ(catalogue.FindSong("Shugefile00000001")->fileSize, standin::kHugeSongFileBytes);
    EXPECT_EQ(catalogue.FindSong("Ssmallfile0000002")->fileSize, 204800u);
}

// One catalogue holds many small reading rules: comments and empty lines are skipped, an album may
// lack a title or songs, .MP3 counts as .mp3, and a name may hold blanks, an ampersand and Chinese
// characters.
TEST(CatalogueTest, ReadsAlbumScenariosTitlesAndSongOrder)
{
    const Catalogue catalogue =
        ParseCatalogueText("# a comment\n"
                           "\n"
                           "album Bfirst00000000001 extra-icons=2   Title with  blanks  \r\n"
                           "song Ssecond0000000002 normal http://file2.top100.cn/b.MP3 雨 & 晴\n"
                           "song Sfirst00000000001 normal http://file1.top100.cn/%E5%A4%9C.mp3 夜\n"
                           "album Bempty00000000001 empty-body\n"
                           "album Bfailing000000001 status=500 Broken\n");

    const standin::Album* first = catalogue.FindAlbum("Bfirst00000000001");
    // Ends the test here on a missing album, since the checks below read through the pointer.
    ASSERT_NE(first, nullptr);
    // The source line has blanks around the title and a carriage return at its end. Those are
    // dropped, while the two blanks inside the title stay.
    EXPECT_EQ(first->title, "Title with  blanks");
    EXPECT_EQ(first->extraIcons, 2);
    // The order is that of the lines, not of the ids: Ssecond0000000002 is listed first and stays
    // first.
    EXPECT_EQ(first->songIds, (std::vector<std::string>{"Ssecond0000000002", "Sfirst00000000001"}));
    EXPECT_EQ(catalogue.FindSong("Ssecond0000000002")->name, "雨 & 晴");
    // The percent escapes stay as written; reading the catalogue does not decode them.
    EXPECT_EQ(catalogue.FindSong("Sfirst00000000001")->file, "http://file1.top100.cn/%E5%A4%9C.mp3");
    EXPECT_TRUE(catalogue.FindAlbum("Bempty00000000001")->emptyBody);
    EXPECT_EQ(catalogue.FindAlbum("Bfailing000000001")->status, 500);
    // An id that is not in the catalogue gives a null pointer and no exception.
    EXPECT_EQ(catalogue.FindAlbum("Bunknown000000001"), nullptr);
}

// A run of # becomes the song's number, padded with zeros to the length of the run. For song 3, ##
// gives 03; for song 12, ### gives 012 and ## gives 12. A single # grows to fit, so the twelfth
// name holds 12 in full.
TEST(CatalogueTest, GeneratesNumberedSongsFromTheLineAfterAGenerateAlbum)
{
    const Catalogue catalogue =
        ParseCatalogueText("album Bgenerated0000001 generate=12 Many\n"
                           "song Sgenerated0000### normal http://file1.top100.cn/g/##.mp3 第#首\n"
                           "song Safterwards000001 normal http://file1.top100.cn/after.mp3 After\n");

    const auto& ids = catalogue.FindAlbum("Bgenerated0000001")->songIds;
    // Twelve generated songs and the one listed after them, which joins the same album. The check
    // also guards the indexing below, which would read past the end of a shorter list.
    ASSERT_EQ(ids.size(), 13u);
    EXPECT_EQ(ids[0], "Sgenerated0000001");
    EXPECT_EQ(ids[11], "Sgenerated0000012");
    EXPECT_EQ(ids[12], "Safterwards000001");
    const standin::Song* twelfth = catalogue.FindSong("Sgenerated0000012");
    EXPECT_EQ(twelfth->file, "http://file1.top100.cn/g/12.mp3");
    EXPECT_EQ(twelfth->name, "第12首");
    EXPECT_EQ(catalogue.FindSong("Sgenerated0000003")->file, "http://file1.top100.cn/g/03.mp3");
}

// A row of text the parser must refuse. The text is a std::string because many rows build it with
// the helpers above, while the expected message is a plain literal.
struct BadCatalogueCase {
    const char* name;
    std::string text;
    const char* message;  // part of the error's text
};

class BadCatalogueTest : public testing::TestWithParam<BadCatalogueCase> {};

TEST_P(BadCatalogueTest, NamesTheLineAtFault)
{
    // FAIL records the failure and returns, so parsing that succeeds cannot slip through. An
    // exception of another type is not caught here and fails the test too, since a bad catalogue
    // has to be reported as a CatalogueError.
    try {
        ParseCatalogueText(GetParam().text);
        FAIL() << "no error";
    } catch (const CatalogueError& error) {
        // Looks for a part of the message, so a row can pin the line number, the reason or both.
        // The whole message is printed when the part is not found.
        EXPECT_NE(std::string(error.what()).find(GetParam().message), std::string::npos) << error.what();
    }
}

// Rows that start with "line N" also pin the count of lines, which begins at 1. A missing value is
// told apart from an unknown word: delay= complains of the count, but status without = is an
// unknown scenario. IdNotUtf8 has 20 bytes, three of them continuation bytes, so a count that
// skipped those would reach 17 and accept it. 99999999999 does not fit in 32 bits and must be
// refused, not wrapped into range.
INSTANTIATE_TEST_SUITE_P(
    Errors, BadCatalogueTest,
    testing::Values(
        BadCatalogueCase{"ShortAlbumId", "album Bshort normal A\n", "line 1: id \"Bshort\" is not 17"},
        BadCatalogueCase{"LongSongId", AfterAlbum("song Stoolong0000000000 normal http://file1.x/a.mp3 N"),
                         "line 2: id \"Stoolong0000000000\""},
        // Found by the catalogue fuzzer: stray continuation bytes were counted as nothing.
        BadCatalogueCase{"IdNotUtf8", AfterAlbum("song Sbytes\xa5\xa5\xa5song0000001 normal http://file1.x/a.mp3 N"),
                         "line 2: id \"Sbytes\xa5\xa5\xa5song0000001\" is not UTF-8"},
        BadCatalogueCase{"SongBeforeAlbum", SongLine("normal"), "line 1: song Ssong000000000001 belongs to no album"},
        BadCatalogueCase{"UnknownSongScenario", AfterAlbum(SongLine("sometimes")),
                         "line 2: unknown scenario \"sometimes\""},
        BadCatalogueCase{"UnknownAlbumScenario", "album Balbum00000000001 status A\n", "unknown scenario \"status\""},
        BadCatalogueCase{"KeyWithEmptyValue", AfterAlbum(SongLine("delay=")), "line 2: \"\" is not a count"},
        BadCatalogueCase{"WordWithValue", AfterAlbum(SongLine("html-name=1")),
                         "line 2: unknown scenario \"html-name=1\""},
        BadCatalogueCase{"UnknownFileScenario", AfterAlbum(SongLine("file=sometimes")),
                         "line 2: unknown file scenario \"sometimes\""},
        BadCatalogueCase{"UnknownFileContent", AfterAlbum(SongLine("content=flac")),
                         "line 2: unknown file content \"flac\""},
        BadCatalogueCase{"UnknownAlbumScenarioInAList", "album Balbum00000000001 generate=2,bogus A\n",
                         "line 1: unknown scenario \"bogus\""},
        BadCatalogueCase{"EmptyAlbumScenarioInAList", "album Balbum00000000001 normal, A\n",
                         "line 1: unknown scenario \"\""},
        BadCatalogueCase{"EmptyFile", "album Balbum00000000001 file-size=0 A\n",
                         "line 1: a song file holds at least one byte"},
        BadCatalogueCase{"FileSizeNotANumber", "album Balbum00000000001 file-size=1MiB A\n", "\"1MiB\" is not a count"},
        BadCatalogueCase{"CountNotANumber", AfterAlbum(SongLine("verify=x")), "\"x\" is not a count"},
        BadCatalogueCase{"RetryAfterPastADay", AfterAlbum(SongLine("file=retry-after=86401")),
                         "line 2: \"86401\" is not a count up to 86400"},
        BadCatalogueCase{"RetryAfterNegative", AfterAlbum(SongLine("file=retry-after=-1")),
                         "\"-1\" is not a count up to 86400"},
        BadCatalogueCase{"RetryAfterWithAUnit", AfterAlbum(SongLine("file=retry-after=3s")),
                         "\"3s\" is not a count up to 86400"},
        BadCatalogueCase{"RetryAfterEmpty", AfterAlbum(SongLine("file=retry-after=")),
                         "\"\" is not a count up to 86400"},
        BadCatalogueCase{"RetryAfterTooLargeToHold", AfterAlbum(SongLine("file=retry-after=99999999999")),
                         "\"99999999999\" is not a count up to 86400"},
        BadCatalogueCase{"RetryAfterWithoutSeconds", AfterAlbum(SongLine("file=retry-after")),
                         "line 2: unknown file scenario \"retry-after\""},
        BadCatalogueCase{"NegativeCount", "album Balbum00000000001 extra-icons=-1 A\n", "\"-1\" is not a count"},
        BadCatalogueCase{"FileNotMp3", AfterAlbum("song Ssong000000000001 normal http://file1.x/a.wav N"),
                         "line 2: file \"http://file1.x/a.wav\""},
        BadCatalogueCase{"FileNotOnFileHost", AfterAlbum("song Ssong000000000001 normal http://www.x/a.mp3 N"),
                         "does not run from http://file to .mp3"},
        BadCatalogueCase{"SongTwice", AfterAlbum(SongLine("normal") + "\n" + SongLine("cut")),
                         "line 3: song Ssong000000000001 is listed twice"},
        BadCatalogueCase{"AlbumTwice", std::string(kAlbumLine) + kAlbumLine,
                         "line 2: album Balbum00000000001 is listed twice"},
        BadCatalogueCase{"UnknownLineKind", "artist Someone\n", "line 1: a line starts with album, song or #"}),
    CaseName());

// A path that cannot be opened must raise the same error type as bad text and must not yield an
// empty catalogue.
TEST(CatalogueTest, LoadNamesAFileItCannotRead)
{
    EXPECT_THROW(standin::LoadCatalogue("/nonexistent/catalogue.txt"), CatalogueError);
}

// Other tests run the program against these albums; a slip in the file shows here first.
struct ShippedAlbumCase {
    const char* name;
    const char* id;
    // How many ids the loaded album has, with generated songs counted like listed ones.
    std::size_t songs;
    int status;
    bool emptyBody;
    int extraIcons;
};

class ShippedAlbumTest : public testing::TestWithParam<ShippedAlbumCase> {};

// Loads the shipped catalogue afresh for the row, then compares the album's own settings. The null
// check comes first, because an album renamed or lost from the file would otherwise be read
// through a null pointer.
TEST_P(ShippedAlbumTest, IsInTheCatalogueAsDocumented)
{
    const Catalogue catalogue = standin::LoadCatalogue(SORVANE_STANDIN_CATALOGUE);
    const standin::Album* album = catalogue.FindAlbum(GetParam().id);
    ASSERT_NE(album, nullptr);
    EXPECT_EQ(album->songIds.size(), GetParam().songs);
    EXPECT_EQ(album->status, GetParam().status);
    EXPECT_EQ(album->emptyBody, GetParam().emptyBody);
    EXPECT_EQ(album->extraIcons, GetParam().extraIcons);
}

// The song tests below take their albums from this list, so their unchecked album lookups rest on
// these rows. An album added to those tables belongs here as well.
INSTANTIATE_TEST_SUITE_P(
    Albums, ShippedAlbumTest,
    testing::Values(ShippedAlbumCase{"Default", "B65d782a644a84a7e", 11, 200, false, 0},
                    ShippedAlbumCase{"VerifyThenAnswer", "Bverifythenanswer", 4, 200, false, 0},
                    ShippedAlbumCase{"ThirdNeverAnswers", "Bthirdneveranswer", 5, 200, false, 0},
                    ShippedAlbumCase{"ConnectionClosed", "Bconnectionclosed", 3, 200, false, 0},
                    ShippedAlbumCase{"BodyCutMidstream", "Bbodycutmidstream", 3, 200, false, 0},
                    ShippedAlbumCase{"EmptyBody", "Balbumbodyisempty", 0, 200, true, 0},
                    ShippedAlbumCase{"ServesError", "Balbumserveserror", 0, 500, false, 0},
                    ShippedAlbumCase{"NoSongs", "Balbumwithnosongs", 0, 200, false, 0},
                    ShippedAlbumCase{"FourIconsThreeBlocks", "Bfouricons3blocks", 3, 200, false, 1},
                    ShippedAlbumCase{"SlowSongPage", "Bslowsongpage2sec", 3, 200, false, 0},
                    ShippedAlbumCase{"Benchmark30", "Bbenchmark030song", 30, 200, false, 0},
                    ShippedAlbumCase{"Benchmark300", "Bbenchmark300song", 300, 200, false, 0},
                    ShippedAlbumCase{"Benchmark3000", "Bbenchmk3000songs", 3000, 200, false, 0},
                    ShippedAlbumCase{"Benchmark30000", "Bbenchmk30000song", 30000, 200, false, 0},
                    ShippedAlbumCase{"Benchmark100Verify", "Bbenchmk100verify", 100, 200, false, 0},
                    ShippedAlbumCase{"DownloadSmall", "Bdownloadsmall001", 6, 200, false, 0},
                    ShippedAlbumCase{"Download300Of1MiB", "Bdownloads300x1mb", 300, 200, false, 0},
                    ShippedAlbumCase{"Download1000Of4KiB", "Bdownload01000x4k", 1000, 200, false, 0},
                    ShippedAlbumCase{"Download10000Of4KiB", "Bdownload10000x4k", 10000, 200, false, 0},
                    ShippedAlbumCase{"Download3000Of64KiB", "Bdownload3000x64k", 3000, 200, false, 0},
                    ShippedAlbumCase{"FilesRetrySucceed", "Bfileretrysucceed", 9, 200, false, 0},
                    ShippedAlbumCase{"FilesNeverArrive", "Bfilesneverarrive", 4, 200, false, 0},
                    ShippedAlbumCase{"FilesWithoutLength", "Bfilesnolength001", 4, 200, false, 0},
                    ShippedAlbumCase{"FileOfTenTerabytes", "Bfilehugelength01", 2, 200, false, 0},
                    ShippedAlbumCase{"FileWithoutEnd", "Bfileendlessbody1", 2, 200, false, 0},
                    ShippedAlbumCase{"FileRetryAfter", "Bfileretryafter01", 2, 200, false, 0},
                    ShippedAlbumCase{"FilesThatChange", "Bfilechangesrun01", 2, 200, false, 0},
                    ShippedAlbumCase{"LongNames", "Bfilelongnames001", 4, 200, false, 0}),
    CaseName());

struct ShippedSongCase {
    const char* name;
    const char* albumId;
    // Counted from 0, so 299 is the last of 300 songs and 1 is the second.
    std::size_t place;  // from 0
    Behaviour behaviour;
};

class ShippedSongTest : public testing::TestWithParam<ShippedSongCase> {};

TEST_P(ShippedSongTest, PlaysItsScenario)
{
    const Catalogue catalogue = standin::LoadCatalogue(SORVANE_STANDIN_CATALOGUE);
    // at() throws when the album has fewer songs than the place asks for, which fails this test
    // and does not read past the list.
    const std::string& id = catalogue.FindAlbum(GetParam().albumId)->songIds.at(GetParam().place);
    EXPECT_EQ(BehaviourOf(*catalogue.FindSong(id)), GetParam().behaviour);
}

// The rows pick the song that carries the scenario and, for Bthirdneveranswer, also the one after
// it, which must be normal again. For the album of 100 the first and last songs stand for the
// whole run.
INSTANTIATE_TEST_SUITE_P(
    Songs, ShippedSongTest,
    testing::Values(ShippedSongCase{"SecondOfVerifyThenAnswer", "Bverifythenanswer", 1, {25, 0ms, Delivery::Whole}},
                    ShippedSongCase{
                        "ThirdOfThirdNeverAnswers", "Bthirdneveranswer", 2, {kAlways, 0ms, Delivery::Whole}},
                    ShippedSongCase{"FourthOfThirdNeverAnswers", "Bthirdneveranswer", 3, {0, 0ms, Delivery::Whole}},
                    ShippedSongCase{"SecondOfConnectionClosed", "Bconnectionclosed", 1, {0, 0ms, Delivery::Dropped}},
                    ShippedSongCase{"SecondOfBodyCutMidstream", "Bbodycutmidstream", 1, {0, 0ms, Delivery::Cut}},
                    ShippedSongCase{"SecondOfSlowSongPage", "Bslowsongpage2sec", 1, {0, 2000ms, Delivery::Whole}},
                    ShippedSongCase{"LastOfBenchmark300", "Bbenchmark300song", 299, {0, 0ms, Delivery::Whole}},
                    ShippedSongCase{"FirstOfBenchmark100Verify", "Bbenchmk100verify", 0, {25, 0ms, Delivery::Whole}},
                    ShippedSongCase{"LastOfBenchmark100Verify", "Bbenchmk100verify", 99, {25, 0ms, Delivery::Whole}}),
    CaseName());

struct ShippedFileCase {
    const char* name;
    const char* albumId;
    std::size_t place;  // from 0
    // Must be 64 bits wide: one row holds 10'000'000'000'000, which brace initialisation rejects
    // for a narrower type.
    std::size_t fileSize;
    FileScenario scenario;
};

class ShippedFileTest : public testing::TestWithParam<ShippedFileCase> {};

TEST_P(ShippedFileTest, HasItsSizeAndScenario)
{
    const Catalogue catalogue = standin::LoadCatalogue(SORVANE_STANDIN_CATALOGUE);
    const standin::Song& song =
        *catalogue.FindSong(catalogue.FindAlbum(GetParam().albumId)->songIds.at(GetParam().place));
    EXPECT_EQ(song.fileSize, GetParam().fileSize);
    EXPECT_EQ(song.fileScenario, GetParam().scenario);
    // Downloads from these songs are meant to meet trouble in the file alone, so the page has to
    // be a plain one. Otherwise a test of downloading could fail before it reached the file.
    EXPECT_EQ(BehaviourOf(song), (Behaviour{0, 0ms, Delivery::Whole})) << "the song's page plays a scenario too";
}

// 204800 and 409600 bytes, the sizes of the files in the retry albums and in the albums whose
// files change or come without a length.
constexpr std::size_t k200KiB = 200 * 1024;
constexpr std::size_t k400KiB = 400 * 1024;

INSTANTIATE_TEST_SUITE_P(
    Files, ShippedFileTest,
    testing::Values(
        ShippedFileCase{"Default", "B65d782a644a84a7e", 0, 3336, FileScenario::Normal},
        ShippedFileCase{"LastOfDownloadSmall", "Bdownloadsmall001", 5, k200KiB, FileScenario::Normal},
        ShippedFileCase{"LastOfDownload300", "Bdownloads300x1mb", 299, 1024 * 1024, FileScenario::Normal},
        ShippedFileCase{"LastOfDownload10000", "Bdownload10000x4k", 9999, 4096, FileScenario::Normal},
        ShippedFileCase{"LastOfDownload3000Of64KiB", "Bdownload3000x64k", 2999, 65536, FileScenario::Normal},
        ShippedFileCase{"NormalOfRetrySucceed", "Bfileretrysucceed", 0, k200KiB, FileScenario::Normal},
        ShippedFileCase{"CutOfRetrySucceed", "Bfileretrysucceed", 1, k200KiB, FileScenario::Cut},
        ShippedFileCase{"StallOfRetrySucceed", "Bfileretrysucceed", 2, k200KiB, FileScenario::Stalled},
        ShippedFileCase{"LyingOfRetrySucceed", "Bfileretrysucceed", 3, k200KiB, FileScenario::LyingLength},
        ShippedFileCase{"VerifyAudioOfRetrySucceed", "Bfileretrysucceed", 4, k200KiB, FileScenario::VerifyAudio},
        ShippedFileCase{"VerifyHtmlOfRetrySucceed", "Bfileretrysucceed", 5, k200KiB, FileScenario::VerifyHtml},
        ShippedFileCase{"UnavailableOfRetrySucceed", "Bfileretrysucceed", 6, k200KiB, FileScenario::UnavailableOnce},
        ShippedFileCase{"NoRangeOfRetrySucceed", "Bfileretrysucceed", 7, k200KiB, FileScenario::NoRange},
        ShippedFileCase{"WrongRangeOfRetrySucceed", "Bfileretrysucceed", 8, k200KiB, FileScenario::WrongRange},
        ShippedFileCase{"NormalOfNeverArrive", "Bfilesneverarrive", 0, k200KiB, FileScenario::Normal},
        ShippedFileCase{"VerifyAudioOfNeverArrive", "Bfilesneverarrive", 1, k200KiB, FileScenario::VerifyAudioAlways},
        ShippedFileCase{"VerifyHtmlOfNeverArrive", "Bfilesneverarrive", 2, k200KiB, FileScenario::VerifyHtmlAlways},
        ShippedFileCase{"NotFoundOfNeverArrive", "Bfilesneverarrive", 3, k200KiB, FileScenario::NotFound},
        ShippedFileCase{"ChunkedOfNoLength", "Bfilesnolength001", 0, k400KiB, FileScenario::Chunked},
        ShippedFileCase{"ChunkedCutOfNoLength", "Bfilesnolength001", 1, k400KiB, FileScenario::ChunkedCut},
        ShippedFileCase{"CloseDelimitedOfNoLength", "Bfilesnolength001", 2, k400KiB, FileScenario::CloseDelimited},
        ShippedFileCase{"CloseResetOfNoLength", "Bfilesnolength001", 3, k400KiB, FileScenario::CloseReset},
        ShippedFileCase{"NormalOfHugeLength", "Bfilehugelength01", 0, 3336, FileScenario::Normal},
        ShippedFileCase{"HugeOfHugeLength", "Bfilehugelength01", 1, 10'000'000'000'000, FileScenario::HugeLength},
        ShippedFileCase{"NormalOfEndless", "Bfileendlessbody1", 0, 3336, FileScenario::Normal},
        ShippedFileCase{"EndlessOfEndless", "Bfileendlessbody1", 1, 3336, FileScenario::Endless},
        ShippedFileCase{"NormalOfRetryAfter", "Bfileretryafter01", 0, k200KiB, FileScenario::Normal},
        ShippedFileCase{"RetryAfterOfRetryAfter", "Bfileretryafter01", 1, k200KiB, FileScenario::UnavailableOnce},
        ShippedFileCase{"ChangesOfChanges", "Bfilechangesrun01", 0, k400KiB, FileScenario::Changes},
        ShippedFileCase{"ChangesNoETagOfChanges", "Bfilechangesrun01", 1, k400KiB, FileScenario::ChangesNoETag},
        ShippedFileCase{"FirstOfLongNames", "Bfilelongnames001", 0, 3336, FileScenario::Normal},
        ShippedFileCase{"LastOfLongNames", "Bfilelongnames001", 3, 3336, FileScenario::Normal}),
    CaseName());

// Both files have the scenario UnavailableOnce, so the table above cannot tell them apart; the
// seconds can. As a plain TEST it is reported under ShippedFileTest, apart from the table's rows,
// which carry the prefix Files/.
TEST(ShippedFileTest, TheRetryAfterFileAsksForThreeSecondsAndTheOthersForOne)
{
    const Catalogue catalogue = standin::LoadCatalogue(SORVANE_STANDIN_CATALOGUE);
    EXPECT_EQ(catalogue.FindSong("Sretryafter3sec02")->retryAfter, 3s);
    EXPECT_EQ(catalogue.FindSong("Sfile503once00007")->retryAfter, 1s);
}

// The characters of `utf8`, decoded as the program decodes it.
std::u32string Characters(std::string_view utf8)
{
    // UTF-16, in which a character above U+FFFF takes two units. The loop joins such pairs, so
    // that an emoji counts as one character.
    const std::u16string units = text::FromUtf8(utf8);
    std::u32string characters;
    for (std::size_t i = 0; i < units.size(); ++i) {
        char32_t c = units[i];
        // Joins a high surrogate with the unit after it, which ++i also consumes. For U+1F3B5 the
        // units are D83C and DFB5: 0x10000 + (0x3C << 10) + 0x3B5 = 0x1F3B5. A high surrogate at
        // the very end has no partner and is kept as it is, so nothing is read past the string.
        if (c >= 0xD800 && c <= 0xDBFF && i + 1 < units.size())
            c = 0x10000 + ((c - 0xD800) << 10) + (units[++i] - 0xDC00);
        characters.push_back(c);
    }
    return characters;
}

bool IsChinese(char32_t c)
{
    // The basic block of CJK ideographs. Its characters take three bytes each in UTF-8, hence 300
    // bytes for 100 of them.
    return c >= 0x4E00 && c <= 0x9FFF;
}

bool IsAsciiLetter(char32_t c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

bool IsMusicEmoji(char32_t c)
{
    // Seven neighbouring emoji, from the musical note to the violin. They lie above U+FFFF, so
    // each takes four bytes in UTF-8 and two units in UTF-16.
    return c >= 0x1F3B5 && c <= 0x1F3BB;
}

bool IsAsciiPrintable(char32_t c)
{
    // Leaves out the blank as well as the control characters and DEL.
    return c > ' ' && c < 0x7F;
}

// The names of the album of long names, as the catalogue reads them.
struct ShippedNameCase {
    const char* name;
    std::size_t place;  // from 0
    // Kept beside the count of characters because the two differ: 60 emoji are 240 bytes, and a
    // limit on the length of a file name may count either.
    std::size_t bytes;  // of UTF-8
    std::size_t characters;
    bool (*belongs)(char32_t);  // true of every character
};

class ShippedNameTest : public testing::TestWithParam<ShippedNameCase> {};

// The length in bytes, the count of characters and their kind together show that a long name
// arrives neither shortened nor altered. The counts are needed, since all_of is true of an empty
// name.
TEST_P(ShippedNameTest, IsTheWholeRestOfItsLine)
{
    const Catalogue catalogue = standin::LoadCatalogue(SORVANE_STANDIN_CATALOGUE);
    const std::string& name =
        catalogue.FindSong(catalogue.FindAlbum("Bfilelongnames001")->songIds.at(GetParam().place))->name;
    const std::u32string characters = Characters(name);
    EXPECT_EQ(name.size(), GetParam().bytes);
    EXPECT_EQ(characters.size(), GetParam().characters);
    EXPECT_TRUE(std::ranges::all_of(characters, GetParam().belongs)) << name;
}

INSTANTIATE_TEST_SUITE_P(Names, ShippedNameTest,
                         testing::Values(ShippedNameCase{"HundredChineseCharacters", 0, 300, 100, IsChinese},
                                         ShippedNameCase{"TwoHundredFiftyLetters", 1, 250, 250, IsAsciiLetter},
                                         ShippedNameCase{"SixtyEmoji", 2, 240, 60, IsMusicEmoji},
                                         ShippedNameCase{"CharactersFatRefuses", 3, 16, 16, IsAsciiPrintable}),
                         CaseName());

// Spells the name out, because the table checks just its length and that its characters are
// printable. The catalogue has to hand over < > : " | ? * and the final dot unchanged, leaving it
// to the reader of the name to make a file name of it.
TEST(ShippedNameTest, TheLastNameHoldsWhatFatRefusesAndEndsWithADot)
{
    const Catalogue catalogue = standin::LoadCatalogue(SORVANE_STANDIN_CATALOGUE);
    EXPECT_EQ(catalogue.FindSong("Snamefatrefused04")->name, "A<B>C:D\"E|F?G*H.");
}

}  // namespace
