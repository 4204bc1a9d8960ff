/*
 * Pins the names that downloads get on disk through tables of worked rows. Song names are built
 * from number, album size, title and link, and their length is checked apart; finished names go
 * through a portable form; playlists are named from the album's title. A table feeds one
 * parameterised test through ValuesIn, so a new case is a new row. The length checks share one
 * budget: name plus suffix must stay within 255 bytes.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "download/FileName.h"
#include "tests/support/CaseName.h"
#include "text/Utf8.h"

namespace {

struct FileNameCase {
    const char* name;
    // Padded with zeros to as many digits as songCount has: 3 of 9 gives "3", 3 of 10 gives "03",
    // 7 of 300 gives "007".
    int number;
    int songCount;
    std::u16string songName;
    std::u16string link;
    std::string fileName;
};

// One refused character gives one underscore, so "\r\n" becomes "__". The control-character
// literal is in pieces because a hex escape takes in every hex digit after it: "\x7Fd" would be
// the single character 0x7FD. In the last row "1. " and the dot take 4 bytes, which leaves 243 - 4
// = 239 for the extension.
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
    // The name gives way first, then the extension: the whole stays within 243 bytes, 255 with
    // aria2's ".aria2__temp".
    {"LongExtensionShortened", 1, 1, u"a", u"http://file1/a." + std::u16string(300, u'm'),
     "1. ." + std::string(239, 'm')},
};

class SongFileNames : public testing::TestWithParam<FileNameCase> {};

TEST_P(SongFileNames, Make)
{
    const FileNameCase& c = GetParam();
    EXPECT_EQ(download::SongFileName(c.number, c.songCount, c.songName, c.link), c.fileName);
}

INSTANTIATE_TEST_SUITE_P(Download, SongFileNames, testing::ValuesIn(kFileNames), CaseName());

// A name of `count` copies of `character`, which takes `bytes` bytes of UTF-8.
struct FitCase {
    const char* name;
    // A string, not a char16_t, since "🎵" is a surrogate pair of two UTF-16 units.
    std::u16string character;
    // Must be the UTF-8 length of `character`, as the test adds it to show that one more would not
    // fit. At three bytes, 78 characters take 234 of the 236 bytes and 2 stay unused.
    std::size_t bytes;
    std::size_t count;
    std::size_t expectedCount;  // how many of them the file name keeps
};

// "1. " and ".mp3" take 7 bytes; with ".part", or aria2's ".aria2__temp" beside the file that
// aria2 fetches under the same name, added the name may take 255, so 236 are left.
const FitCase kFits[] = {
    {"OneByteAtTheLimit", u"a", 1, 236, 236},   {"OneByteOneOver", u"a", 1, 237, 236},
    {"TwoBytesAtTheLimit", u"é", 2, 118, 118},  {"TwoBytesOneOver", u"é", 2, 119, 118},
    {"ThreeBytesAtTheLimit", u"长", 3, 78, 78}, {"ThreeBytesHundredChineseCharacters", u"长", 3, 100, 78},
    {"FourBytesAtTheLimit", u"🎵", 4, 59, 59},   {"FourBytesOneOver", u"🎵", 4, 60, 59},
};

// Taken from the library's own suffixes, so the checks follow a change there. The rows hold it to
// 12: a 243-byte name plus 12 is 255.
constexpr std::size_t kLongestSuffix = std::max(download::kPartSuffix.size(), download::kAria2ControlSuffix.size());

class NameFit : public testing::TestWithParam<FitCase> {};

TEST_P(NameFit, LeavesRoomForEverySuffixWithoutSplittingACharacter)
{
    const FitCase& c = GetParam();
    std::u16string name;
    for (std::size_t i = 0; i < c.count; ++i)
        name += c.character;
    const std::string fileName = download::SongFileName(1, 1, name, u"http://file1/a.mp3");
    // Built from whole characters, so a name cut inside a UTF-8 sequence fails the comparison.
    std::string expected = "1. ";
    for (std::size_t i = 0; i < c.expectedCount; ++i)
        expected += text::ToUtf8(c.character);
    EXPECT_EQ(fileName, expected + ".mp3");
    EXPECT_LE(fileName.size() + kLongestSuffix, 255u);
    // Catches a cut made too early. With 78 three-byte characters the name has 241 bytes, 253 with
    // the suffix, and 3 more would make 256.
    EXPECT_GT(fileName.size() + kLongestSuffix + c.bytes, 255u) << "one more would have fitted";
}

INSTANTIATE_TEST_SUITE_P(Download, NameFit, testing::ValuesIn(kFits), CaseName());

struct PortableCase {
    const char* name;
    std::string given;
    std::string portable;
};

// A device is recognised by what stands before the first dot, whatever its case and ignoring
// blanks at its end. The "_" goes right after the device's name: "aux  .mp3" gives "aux_  .mp3".
// In "con:" the colon's own "_" already makes the name harmless, so no second one is added.
const PortableCase kPortable[] = {
    {"AlreadyPortable", "01. 晨光.mp3", "01. 晨光.mp3"},
    {"EveryRefusedCharacter", "1. a<b>c:d\"e\\f|g?h*i.mp3", "1. a_b_c_d_e_f_g_h_i.mp3"},
    {"TrailingDotsAndBlanks", "1. a. . ", "1. a"},
    {"DotInsideKept", "1. a.b.mp3", "1. a.b.mp3"},
    {"NothingLeft", " .", "_"},
    // Windows opens its devices under these names, whatever the extension: "_" makes them files'.
    {"DeviceAlone", "con", "con_"},
    {"DeviceWithExtension", "aux.mp3", "aux_.mp3"},
    {"DeviceUpperCase", "NUL", "NUL_"},
    {"DeviceMixedCase", "CoNoUt$.txt", "CoNoUt$_.txt"},
    {"ConsoleInput", "CONIN$", "CONIN$_"},
    {"SerialPort", "com1", "com1_"},
    {"PrinterPortBeforeTwoExtensions", "lpt9.tar.gz", "lpt9_.tar.gz"},
    {"PortWithASuperscriptDigit", "COM\u00B9.mp3", "COM\u00B9_.mp3"},
    {"PrinterDevice", "Prn.m3u8", "Prn_.m3u8"},
    {"DeviceWithBlanksBeforeTheExtension", "aux  .mp3", "aux_  .mp3"},
    {"DeviceWithDotsBeforeTheExtension", "con..mp3", "con_..mp3"},
    {"DeviceWithTrailingDotsAndBlanks", "nul. . ", "nul_"},
    {"ColonAfterADeviceIsTheUnderscore", "con:", "con_"},
    {"PortTenIsNoDevice", "com10.mp3", "com10.mp3"},
    {"PortWithoutNumberIsNoDevice", "lpt.mp3", "lpt.mp3"},
    {"LongerWordIsNoDevice", "console.mp3", "console.mp3"},
    {"DeviceAsExtensionIsNoDevice", "a.con", "a.con"},
    {"NumberedSongOfADevicesName", "01. con.mp3", "01. con.mp3"},
    {"BlankInsideIsNoDevice", "co n.mp3", "co n.mp3"},
};

class PortableName : public testing::TestWithParam<PortableCase> {};

TEST_P(PortableName, IsWhatEveryFileSystemTakes)
{
    EXPECT_EQ(download::PortableFileName(GetParam().given), GetParam().portable);
}

INSTANTIATE_TEST_SUITE_P(Download, PortableName, testing::ValuesIn(kPortable), CaseName());

struct PlaylistNameCase {
    const char* name;
    std::u16string album;
    // Empty when the title cannot name a file: "", "." and "..".
    std::string fileName;
};

// 255 bytes less ".m3u8" and the temporary suffix leave 243 for the album's name.
const PlaylistNameCase kPlaylistNames[] = {
    {"Title", u"晨光 & 夜曲", "晨光 & 夜曲.m3u8"},
    {"SlashesAndControls", u"AC/DC\\live\r\n", "AC_DC_live__.m3u8"},
    {"FatRefusedKept", u"a?b:c", "a?b:c.m3u8"},
    {"Empty", u"", ""},
    {"Dot", u".", ""},
    {"DotDot", u"..", ""},
    {"LongestKept", std::u16string(243, u'a'), std::string(243, 'a') + ".m3u8"},
    {"LongCut", std::u16string(300, u'a'), std::string(243, 'a') + ".m3u8"},
    {"CutBeforeASplitCharacter", std::u16string(100, u'长'), text::ToUtf8(std::u16string(81, u'长')) + ".m3u8"},
};

class PlaylistName : public testing::TestWithParam<PlaylistNameCase> {};

TEST_P(PlaylistName, FitsWithTheTemporarySuffix)
{
    const std::string name = download::PlaylistFileName(GetParam().album);
    EXPECT_EQ(name, GetParam().fileName);
    EXPECT_LE(name.size() + download::kTemporarySuffixBytes, 255u);
}

INSTANTIATE_TEST_SUITE_P(Download, PlaylistName, testing::ValuesIn(kPlaylistNames), CaseName());

}  // namespace
