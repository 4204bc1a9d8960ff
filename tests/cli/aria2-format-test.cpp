#include <gtest/gtest.h>

#include <string>

#include "cli/TextFormats.h"
#include "tests/cli/SampleOutcomes.h"
#include "tests/support/CaseName.h"

using namespace cli;

namespace {

using clitest::Song;
using clitest::Walked;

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
