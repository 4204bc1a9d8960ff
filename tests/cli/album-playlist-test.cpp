// The playlist --write-playlist writes beside the saved files: its name from the album's title or
// id, its lines, which songs it lists (saved, and archived ones whose files are there), and a
// player's reading of the written file.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <optional>
#include <string>

#include "cli/AlbumPlaylist.h"
#include "download/SaveError.h"
#include "tests/cli/SampleOutcomes.h"
#include "tests/support/CaseName.h"
#include "tests/support/PlaylistReader.h"
#include "tests/support/TempPath.h"
#include "text/Utf8.h"
#include "text/Utf8Path.h"

using namespace cli;

namespace {

using clitest::kSampleAddress;
using clitest::Song;
using clitest::Walked;

namespace fs = std::filesystem;

AlbumResult Titled(AlbumResult result, std::optional<std::u16string> title)
{
    result.title = std::move(title);
    return result;
}

struct PlaylistNameCase {
    const char* name;
    std::optional<std::u16string> title;
    bool portable;
    std::string fileName;
};

const PlaylistNameCase kPlaylistNames[] = {
    {"Title", u"城市的回声", false, "城市的回声.m3u8"},
    {"NoTitleTakesTheId", std::nullopt, false, "Btestalbum0000001.m3u8"},
    {"EmptyTitleTakesTheId", u"", false, "Btestalbum0000001.m3u8"},
    {"DotTitleTakesTheId", u".", false, "Btestalbum0000001.m3u8"},
    {"SlashesBecomeUnderscores", u"AC/DC: Live", false, "AC_DC: Live.m3u8"},
    {"PortableForm", u"AC/DC: Live?", true, "AC_DC_ Live_.m3u8"},
    {"PortableFormOfADevicesName", u"nul", true, "nul_.m3u8"},
    // The "_" comes out of the title, so that the temporary suffix still fits.
    {"PortableDevicesNameStillFits", u"con." + std::u16string(300, u'a'), true,
     "con_." + std::string(238, 'a') + ".m3u8"},
    // 255 bytes less the temporary suffix and ".m3u8": 81 characters of three bytes.
    {"LongTitleCut", std::u16string(300, u'长'), false, text::ToUtf8(std::u16string(81, u'长')) + ".m3u8"},
};

class PlaylistNames : public testing::TestWithParam<PlaylistNameCase> {};

TEST_P(PlaylistNames, FromTheTitleElseTheId)
{
    const PlaylistNameCase& c = GetParam();
    EXPECT_EQ(AlbumPlaylistName(Titled(Walked(1, {}), c.title), "Btestalbum0000001", c.portable), c.fileName);
}

INSTANTIATE_TEST_SUITE_P(Playlist, PlaylistNames, testing::ValuesIn(kPlaylistNames), CaseName());

class PlaylistFile : public testing::Test {
protected:
    void SetUp() override
    {
        m_folder = ProcessTempPath("album-playlist-test");
        fs::remove_all(m_folder);
        fs::create_directories(m_folder);
    }
    void TearDown() override { fs::remove_all(m_folder); }

    // A saved song's file, with its entry in the map of saved songs.
    void Saved(std::map<int, SavedSong>& saved, int place, const std::string& name) const
    {
        std::ofstream(m_folder / text::PathOfUtf8(name)) << "ID3";
        saved[place] = {m_folder / text::PathOfUtf8(name), name, true, {}};
    }

    fs::path m_folder;
};

// Five songs: 1 and 4 saved, 2 archived with its file there, 3 failed, 5 archived and gone.
TEST_F(PlaylistFile, ListsTheSavedSongsAndTheArchivedOnesThatAreThereInOrder)
{
    std::map<int, SavedSong> saved;
    Saved(saved, 0, "1. 晨光.mp3");
    Saved(saved, 3, "4. 星河.mp3");
    saved[2] = {m_folder / text::PathOfUtf8("3. 失败.mp3"), "3. 失败.mp3", false, "the transfer failed"};
    std::ofstream(m_folder / text::PathOfUtf8("2. 海边的风.mp3")) << "ID3";
    std::ofstream(m_folder / text::PathOfUtf8("3. 失败.mp3.part")) << "ID";
    std::ofstream(m_folder / text::PathOfUtf8("5. 旧的.mp3.part")) << "ID";  // song 5's file went; a .part is not it
    const AlbumResult result =
        Titled(Walked(5,
                      {Song(1, u"晨光", u"http://file1/a.mp3"), Song(3, u"失败", u"http://file1/c.mp3"),
                       Song(4, u"星河", u"http://file1/d.mp3")},
                      {}, {1, 4}),
               u"城市的\r\n回声");

    EXPECT_EQ(AlbumPlaylistText({result, saved}, m_folder), "#EXTM3U\n"
                                                          "#PLAYLIST:城市的  回声\n"
                                                          "#EXTINF:-1,1. 晨光\n"
                                                          "1. 晨光.mp3\n"
                                                          "#EXTINF:-1,2. 海边的风\n"
                                                          "2. 海边的风.mp3\n"
                                                          "#EXTINF:-1,4. 星河\n"
                                                          "4. 星河.mp3\n");

    const auto written = WriteAlbumPlaylist(m_folder, kSampleAddress, {}, {result, saved});
    ASSERT_TRUE(written);
    EXPECT_EQ(*written,
              m_folder / text::PathOfUtf8("城市的__回声.m3u8"));  // a file name's control characters become "_"
    const std::vector<fs::path> expected{m_folder / text::PathOfUtf8("1. 晨光.mp3"),
                                         m_folder / text::PathOfUtf8("2. 海边的风.mp3"),
                                         m_folder / text::PathOfUtf8("4. 星河.mp3")};
    EXPECT_EQ(PlaylistEntries(*written), expected);
    for (const fs::path& entry : PlaylistEntries(*written))
        EXPECT_TRUE(fs::is_regular_file(entry)) << entry;
}

// An archived song is listed only when exactly one file stands under its number.
TEST_F(PlaylistFile, ArchivedSongUnderANumberTwiceIsLeftOut)
{
    std::ofstream(m_folder / text::PathOfUtf8("01. 一.mp3")) << "ID3";
    std::ofstream(m_folder / text::PathOfUtf8("01. 一 (copy).mp3")) << "ID3";
    std::ofstream(m_folder / text::PathOfUtf8("02. 二.mp3")) << "ID3";
    std::ofstream(m_folder / text::PathOfUtf8("10. 十.mp3")) << "ID3";
    fs::create_directories(m_folder / "03. a folder");
    const AlbumResult result = Walked(10, {}, {}, {0, 1, 2, 9});
    EXPECT_EQ(AlbumPlaylistText({result, std::map<int, SavedSong>{}}, m_folder), "#EXTM3U\n"
                                                       "#EXTINF:-1,02. 二\n"
                                                       "02. 二.mp3\n"
                                                       "#EXTINF:-1,10. 十\n"
                                                       "10. 十.mp3\n");
}

// A playlist of nothing is not written: one written before stays. Several albums name theirs by
// the album's folder, the id, and the written one leaves no temporary file.
TEST_F(PlaylistFile, NothingToListWritesNothingAndNoTemporaryIsLeft)
{
    std::ofstream(m_folder / "Bother.m3u8") << "#EXTM3U\nkept\n";
    EXPECT_EQ(WriteAlbumPlaylist(m_folder, kSampleAddress, {"Bother", false}, {Walked(2, {}, {0, 1}), std::map<int, SavedSong>{}}),
              std::nullopt);
    std::map<int, SavedSong> saved;
    Saved(saved, 0, "1. a.mp3");
    const auto written =
        WriteAlbumPlaylist(m_folder, kSampleAddress, {"Bother", false}, {Walked(1, {Song(1, u"a", u"a.mp3")}), saved});
    ASSERT_TRUE(written);
    EXPECT_EQ(*written, m_folder / "Bother.m3u8");
    EXPECT_EQ(PlaylistEntries(*written), std::vector<fs::path>{m_folder / "1. a.mp3"});
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(m_folder))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"1. a.mp3", "Bother.m3u8"}));
}

TEST_F(PlaylistFile, FolderThatIsGoneIsASaveError)
{
    std::map<int, SavedSong> saved;
    Saved(saved, 0, "1. a.mp3");
    EXPECT_THROW(WriteAlbumPlaylist(m_folder / "gone", kSampleAddress, {}, {Walked(1, {Song(1, u"a", u"a.mp3")}), saved}),
                 download::SaveError);
}

}  // namespace
