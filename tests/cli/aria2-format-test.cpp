#include <gtest/gtest.h>

#include <string>

#include "cli/TextFormats.h"
#include "tests/cli/SampleOutcomes.h"
#include "tests/support/CaseName.h"

using namespace cli;

namespace {

using clitest::Song;
using clitest::Walked;

struct FileNameCase {
    const char* name;
    int number;
    int songCount;
    std::u16string songName;
    std::u16string link;
    std::string fileName;
};

const FileNameCase kFileNames[] = {
    {"OneDigitAlbum", 3, 9, u"晨光", u"http://file1.top100.cn/201108/a.mp3", "3. 晨光.mp3"},
    {"TwoDigitAlbum", 3, 10, u"晨光", u"http://file1.top100.cn/201108/a.mp3", "03. 晨光.mp3"},
    {"TwoDigitNumber", 10, 11, u"晨光", u"http://file1.top100.cn/201108/a.mp3", "10. 晨光.mp3"},
    {"ThreeDigitAlbum", 7, 300, u"晨光", u"http://file1.top100.cn/201108/a.mp3", "007. 晨光.mp3"},
    {"ExtensionAsWritten", 6, 11, u"远方来信", u"http://file3.top100.cn/201108/65D782A644A84A06.MP3",
     "06. 远方来信.MP3"},
    {"Slash", 1, 1, u"AC/DC", u"http://file1/a.mp3", "1. AC_DC.mp3"},
    {"Backslash", 1, 1, u"a\\b", u"http://file1/a.mp3", "1. a_b.mp3"},
    {"ControlCharacters", 1, 1,
     u"a\tb\r\nc\x7F"
     u"d\x85"
     u"e",
     u"http://file1/a.mp3", "1. a_b__c_d_e.mp3"},
    {"ClimbingOutOfTheFolder", 1, 1, u"../../etc/passwd", u"http://file1/a.mp3", "1. .._.._etc_passwd.mp3"},
    {"EmptyName", 1, 1, u"", u"http://file1/a.mp3", "1. .mp3"},
    {"DotName", 1, 1, u".", u"http://file1/a.mp3", "1. ..mp3"},
    {"DotDotName", 1, 1, u"..", u"http://file1/a.mp3", "1. ...mp3"},
    {"ApostropheAndAmpersandKept", 4, 11, u"Let's 雨 & 晴", u"http://file1/a.mp3", "04. Let's 雨 & 晴.mp3"},
    {"DotOnlyInHostIsNoExtension", 1, 1, u"a", u"http://file1.top100.cn/song", "1. a"},
    {"LinkWithoutPath", 1, 1, u"a", u"http", "1. a"},
    {"UnsafeExtensionMadeSafe", 1, 1, u"a", u"http://file1/a.mp\\3", "1. a.mp_3"},
    // The name gives way first, then the extension: the whole stays within 250 bytes, 255 with ".part".
    {"LongExtensionShortened", 1, 1, u"a", u"http://file1/a." + std::u16string(300, u'm'),
     "1. ." + std::string(246, 'm')},
};

class Aria2FileNames : public testing::TestWithParam<FileNameCase> {};

TEST_P(Aria2FileNames, Make)
{
    const FileNameCase& c = GetParam();
    EXPECT_EQ(SongFileNames{}.FileName(Song(c.number, c.songName, c.link), c.songCount), c.fileName);
}

INSTANTIATE_TEST_SUITE_P(Aria2, Aria2FileNames, testing::ValuesIn(kFileNames), CaseName());

TEST(Aria2Format, LinkStartingWithBlankStaysAnAddress)
{
    // aria2 reads a line that starts with a blank as an option of the address before.
    const CliOutput output = FormatAria2(Walked(1, {Song(1, u"a", u" http://file1/a.mp3")}));
    EXPECT_EQ(output.out, "%20http://file1/a.mp3\n"
                          "  out=1. a.mp3\n");
}

// With several albums, each file goes into its album's folder, as --download saves it; the
// portable names replace what FAT refuses.
TEST(Aria2Format, FileNamesCarryTheAlbumsFolderAndTheirForm)
{
    const AlbumResult result =
        Walked(2, {Song(1, u"a?b.", u"http://file1/a"), Song(2, u"晴天", u"http://file1/b.mp3")});
    EXPECT_EQ(FormatAria2(result, {"Balbum", false}).out, "http://file1/a\n"
                                                          "  out=Balbum/1. a?b.\n"
                                                          "http://file1/b.mp3\n"
                                                          "  out=Balbum/2. 晴天.mp3\n");
    EXPECT_EQ(FormatAria2(result, {"", true}).out, "http://file1/a\n"
                                                   "  out=1. a_b\n"
                                                   "http://file1/b.mp3\n"
                                                   "  out=2. 晴天.mp3\n");
}

TEST(Aria2Format, EachLinkFollowedByItsFileName)
{
    const AlbumResult result = Walked(
        12, {Song(1, u"晨光", u"http://file1/a.mp3"), Song(2, u"a/b", u""), Song(11, u"星河", u"http://file2/b.MP3")},
        {2, 3, 4, 5, 6, 7, 8, 9, 11});
    const CliOutput output = FormatAria2(result);
    EXPECT_EQ(output.out, "http://file1/a.mp3\n"
                          "  out=01. 晨光.mp3\n"
                          "http://file2/b.MP3\n"
                          "  out=11. 星河.MP3\n");
    EXPECT_EQ(output.err, "sorvane-cli: 9 of 12 songs have no link: 3, 4, 5, 6, 7, 8, 9, 10, 12\n");
}

}  // namespace
