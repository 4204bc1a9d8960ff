/*
 * Checks how an --output template turns into folder and file names. Tables of cases drive most of
 * the tests: NameTemplate's constructor parses a template and throws cli::UsageError for one it
 * refuses, and Fill then turns one song's values into the parts of a path. The default template is
 * held against download::SongFileName instead of against names written out here. The last tests
 * count the leading folders that a whole album shares.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cli/NameTemplate.h"
#include "cli/Options.h"
#include "download/FileName.h"
#include "tests/support/CaseName.h"
#include "text/Utf8.h"

namespace {

using cli::NameTemplate;
using cli::NameValues;

// The parts joined as the path below the download folder.
std::string Path(const std::vector<std::string>& parts)
{
    // The separator goes in only once path holds something: {"a", "b"} gives "a/b", a single part
    // gives itself and no parts give an empty string.
    std::string path;
    for (const std::string& part : parts)
        path += (path.empty() ? "" : "/") + part;
    return path;
}

// Only the name and the album vary between cases. The other values are fixed so that the expected
// paths can spell them out: number 3 of 11 shows as 03, and the link's ending gives mp3.
NameValues Song(const std::u16string& name, const std::u16string& album = u"城市的回声")
{
    return {.number = 3,
            .songCount = 11,
            .name = name,
            .link = u"http://file1.top100.cn/201108/a.mp3",
            .id = u"S65d782a644a84a03",
            .album = album,
            .albumId = u"B65d782a644a84a7e"};
}

struct FillCase {
    const char* name;
    const char* pattern;
    std::u16string songName;
    std::u16string album;
    // Passed to Fill as its second argument; true asks for the stricter names, where "a?b" becomes
    // "a_b" and "con" becomes "con_".
    bool portable;
    std::string path;
};

// Each character takes three bytes in UTF-8. This stands above the tables because namespace-scope
// objects of one source file are initialized in the order of their definitions, and the tables
// copy it.
const std::u16string kChinese300Bytes(100, u'悲');

// The string constructor that repeats takes a single UTF-16 unit, but U+1F3B5 needs a surrogate
// pair, so such text has to be appended whole.
std::u16string Repeated(std::u16string_view text, int times)
{
    std::u16string repeated;
    for (int i = 0; i < times; ++i)
        repeated += text;
    return repeated;
}

// The cut rows follow from byte counts. Expected file names stop at 243 bytes: "
// [S65d782a644a84a03].mp3" takes 24, leaving 219 for the name; "-03.mp3" takes 7, leaving 236,
// which holds 78 characters of three bytes (234) but not a 79th. Folders may fill 255 bytes: 63
// characters of four bytes make 252, and a 64th would make 256.
const FillCase kFills[] = {
    {"DefaultNames", "{number}. {name}.{ext}", u"晨光", u"城市的回声", false, "03. 晨光.mp3"},
    {"AlbumFolder", "{album}/{number} - {name}.{ext}", u"晨光", u"城市的回声", false, "城市的回声/03 - 晨光.mp3"},
    {"EveryField", "{album_id}/{count}-{number}-{id}-{name}.{ext}", u"晨光", u"x", false,
     "B65d782a644a84a7e/11-03-S65d782a644a84a03-晨光.mp3"},
    {"Braces", "{{{number}}} {{name}}.{ext}", u"晨光", u"x", false, "{03} {name}.mp3"},
    {"SlashAndBackslashInValuesMakeNoFolder", "{album}/{name}.{ext}", u"AC/DC\\x", u"a/b", false, "a_b/AC_DC_x.mp3"},
    {"ControlCharactersInValues", "{name}.{ext}", u"a\tb\r\nc", u"x", false, "a_b__c.mp3"},
    {"ValueThatClimbsOut", "{album}/{number}", u"晨光", u"..", false, "_/03"},
    {"ValueThatIsEmpty", "{album}/{number}", u"晨光", u"", false, "_/03"},
    {"PortableFormOfValues", "{album}/{name}.{ext}", u"a?b", u"A:B.", true, "A_B/a_b.mp3"},
    {"PortableFormOfDevicesNames", "{album}/{name}.{ext}", u"con", u"Aux", true, "Aux_/con_.mp3"},
    // The "_" is cut from the end of a part already as long as it may be.
    {"PortableDevicesNameStillFits", "{name}.{ext}", u"con." + std::u16string(300, u'a'), u"x", true,
     "con_." + std::string(235, 'a') + ".mp"},
    {"PortableFormKeepsAnInnerDot", "{number}. {name}.{ext}", u"Hello.", u"x", true, "03. Hello..mp3"},
    // The literal text stays whole; the name gives way, never splitting a character.
    {"LiteralTextKeptWhenTheNameIsCut", "{name} [{id}].{ext}", std::u16string(300, u'a'), u"x", false,
     std::string(243 - 24, 'a') + " [S65d782a644a84a03].mp3"},
    {"CutBetweenCharacters", "{name}-{number}.{ext}", kChinese300Bytes, u"x", false,
     text::ToUtf8(std::u16string(78, u'悲')) + "-03.mp3"},
    {"FolderCutTo255Bytes", "{album}/{number}", u"晨光", std::u16string(300, u'a'), false,
     std::string(255, 'a') + "/03"},
    {"FolderOfFourByteCharactersCut", "{album}/{number}", u"晨光", Repeated(u"\U0001F3B5", 70), false,
     text::ToUtf8(Repeated(u"\U0001F3B5", 63)) + "/03"},
};

class TemplateFills : public testing::TestWithParam<FillCase> {};

TEST_P(TemplateFills, GivesThePath)
{
    const FillCase& c = GetParam();
    const NameTemplate pattern(c.pattern);
    EXPECT_EQ(Path(pattern.Fill(Song(c.songName, c.album), c.portable)), c.path);
}

INSTANTIATE_TEST_SUITE_P(NameTemplate, TemplateFills, testing::ValuesIn(kFills), CaseName());

// Without -o the names are download::SongFileName's; the default template gives the same names,
// cuts and all, for every link a song page gives (one that ends in an extension).
struct DefaultCase {
    const char* name;
    int number;
    int songCount;
    std::u16string songName;
    std::u16string link;
};

// No expected names are written here, since SongFileName supplies them. The rows are picked for
// what strains a name: an empty one, ones past the length limit, and extensions that are too long,
// not ASCII or hold a backslash.
const DefaultCase kDefaults[] = {
    {"Short", 3, 11, u"晨光", u"http://file1.top100.cn/201108/a.mp3"},
    {"CapitalExtension", 6, 11, u"远方来信", u"http://file3.top100.cn/201108/65D782A644A84A06.MP3"},
    {"ThreeDigits", 7, 300, u"a", u"http://file1/a.mp3"},
    {"Empty", 1, 1, u"", u"http://file1/a.mp3"},
    {"Chinese300Bytes", 1, 4, kChinese300Bytes, u"http://file2/chinese.mp3"},
    {"Letters250", 2, 4, std::u16string(250, u'S'), u"http://file2/letters.mp3"},
    {"LongExtension", 1, 1, u"a", u"http://file1/a." + std::u16string(300, u'm')},
    {"ExtensionOfChinese", 1, 1, u"a", u"http://file1/a." + std::u16string(100, u'悲')},
    {"UnsafeInExtension", 1, 1, u"a", u"http://file1/a.mp\\3"},
};

class DefaultTemplate : public testing::TestWithParam<DefaultCase> {};

TEST_P(DefaultTemplate, GivesTodaysNames)
{
    const DefaultCase& c = GetParam();
    const NameTemplate pattern("{number}. {name}.{ext}");
    // id, album and albumId are left out because this template has no field for them.
    const std::vector<std::string> parts = pattern.Fill(
        {.number = c.number, .songCount = c.songCount, .name = c.songName, .link = c.link}, false);
    // Fatal, because front() on an empty vector is undefined. The template has no "/", so one part
    // must come back.
    ASSERT_EQ(parts.size(), 1u);
    EXPECT_EQ(parts.front(), download::SongFileName(c.number, c.songCount, c.songName, c.link));
    // Checked apart from the equality, which would also hold if both names were too long: the
    // control file's suffix must still fit behind the name.
    EXPECT_LE(parts.front().size() + download::kAria2ControlSuffix.size(), download::kMaxFileNameBytes);
}

INSTANTIATE_TEST_SUITE_P(NameTemplate, DefaultTemplate, testing::ValuesIn(kDefaults), CaseName());

// pattern is a std::string because one row builds it from 300 repeated letters. Both tables of
// refusals use this type, but in kRefusedBytes says holds the whole template as the message
// displays it.
struct RefusedCase {
    const char* name;
    std::string pattern;
    const char* says;  // what the message holds besides the template
};

// Refusals that show in the template alone, before any song is known. In "{album}/{count}.{ext}",
// for example, neither the album nor the count tells one song of an album from the next.
const RefusedCase kRefused[] = {
    {"Empty", "", "needs a template"},
    {"UnknownField", "{number} {title}", "{title}"},
    {"UnclosedBrace", "{number} {name", "'{'"},
    {"BraceThatClosesNothing", "{number} name}", "'}'"},
    {"Absolute", "/music/{number}", "below the download folder"},
    {"ClimbsOut", "a/../{number}", "below the download folder"},
    {"DotFolder", "./{number}", "below the download folder"},
    {"EmptyFolder", "a//{number}", "below the download folder"},
    {"EndsInAFolder", "{album}/{number}/", "below the download folder"},
    {"OneNameForEverySong", "{album}/{count}.{ext}", "same name"},
    {"LiteralTooLong", std::string(300, 'a') + "{number}", "too long"},
};

class RefusedTemplates : public testing::TestWithParam<RefusedCase> {};

TEST_P(RefusedTemplates, AreUsageErrorsNamingThem)
{
    const RefusedCase& c = GetParam();
    // The constructor alone must throw. FAIL() leaves the test at once, and an exception of
    // another type is not caught here, so gtest reports it as a failure.
    try {
        NameTemplate pattern(c.pattern);
        FAIL() << "taken: " << c.pattern;
    } catch (const cli::UsageError& error) {
        const std::string what = error.what();
        EXPECT_NE(what.find(c.says), std::string::npos) << what;
        // The empty template has nothing to quote, so only its own wording is looked for.
        if (!c.pattern.empty()) {
            EXPECT_NE(what.find("'" + c.pattern + "'"), std::string::npos) << what;
        }
        EXPECT_EQ(what.find('\n'), std::string::npos);
    }
}

INSTANTIATE_TEST_SUITE_P(NameTemplate, RefusedTemplates, testing::ValuesIn(kRefused), CaseName());

// Literal text no field's value could give: refused, the message showing the template with its
// control characters as '?' and its bad bytes as U+FFFD, so that it stays one line of plain text.
const RefusedCase kRefusedBytes[] = {
    {"Newline", "{number}\n{name}", "{number}?{name}"},
    {"StartOfHeading", "\x01{number}", "?{number}"},
    {"Escape", "{album}/\x1b[2J{number}", "{album}/?[2J{number}"},
    {"Delete", "{number}\x7f", "{number}?"},
    {"C1Control", "{number}\xc2\x85", "{number}?"},
    {"LoneContinuationByte", "{number}\x80.{ext}", "{number}\xef\xbf\xbd.{ext}"},
    {"Overlong", "\xc0\xaf{number}", "\xef\xbf\xbd\xef\xbf\xbd{number}"},
    {"EncodedSurrogate", "{number}\xed\xa0\x80", "{number}\xef\xbf\xbd\xef\xbf\xbd\xef\xbf\xbd"},
    {"CutShort", "{number}\xe6\x9b", "{number}\xef\xbf\xbd"},
};

// gtest ties a table to a fixture, so this one is separate from RefusedTemplates although both
// take a RefusedCase: with a shared fixture, each test body would run on both tables.
class RefusedTemplateBytes : public testing::TestWithParam<RefusedCase> {};

TEST_P(RefusedTemplateBytes, AreUsageErrorsShowingThem)
{
    const RefusedCase& c = GetParam();
    try {
        NameTemplate pattern(c.pattern);
        FAIL() << "taken: " << c.pattern;
    } catch (const cli::UsageError& error) {
        // The whole message is compared. U+0085 is two bytes but one control character, so it
        // shows as one '?'. The three bytes of an encoded surrogate are bad one by one and give
        // three U+FFFD, while the unfinished "\xe6\x9b" gives one.
        EXPECT_EQ(std::string(error.what()),
                  "--output: a control character or a byte that is not UTF-8 in '" + std::string(c.says) + "'");
    }
}

INSTANTIATE_TEST_SUITE_P(NameTemplate, RefusedTemplateBytes, testing::ValuesIn(kRefusedBytes), CaseName());

// Text beyond ASCII is taken as it is.
TEST(NameTemplate, TakesLiteralUtf8)
{
    // U+00A0 comes right after the C1 control characters, so it marks where the refusal of those
    // must end. The fixed folder in front counts as the album's, hence 1.
    EXPECT_EQ(NameTemplate("专辑/{number}\u00a0\U0001F3B5.{ext}").AlbumFolders(), 1u);
}

TEST(NameTemplate, AlbumFoldersAreTheLeadingOnesWithoutASongsField)
{
    EXPECT_EQ(NameTemplate("{number}. {name}.{ext}").AlbumFolders(), 0u);
    EXPECT_EQ(NameTemplate("{album}/{album_id}/{number}").AlbumFolders(), 2u);
    // The fixed "music" and {album} count; {name} differs from song to song and ends the count.
    EXPECT_EQ(NameTemplate("music/{album}/{name}/{number}").AlbumFolders(), 2u);
    // An {album} behind a song's field is not counted, as only the unbroken run at the start
    // matters.
    EXPECT_EQ(NameTemplate("{name}/{album}/{number}").AlbumFolders(), 0u);
}

}  // namespace
