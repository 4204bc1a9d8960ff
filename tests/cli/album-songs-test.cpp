#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "cli/AlbumSongs.h"
#include "tests/cli/SampleOutcomes.h"
#include "tests/support/CaseName.h"

using namespace cli;

namespace {

using clitest::Song;
using clitest::Walked;

// Four songs: 1, 2 and 4 resolved, 3 held by the download archive; what saving gave each.
struct SavesCase {
    const char* name;
    std::optional<std::map<int, SavedSong>> saved;
    std::vector<int> filed;  // the places that have a saved file
    std::vector<std::int32_t> failed;
    std::vector<std::pair<int, std::string>> notSaved;
    std::filesystem::path firstFolder;
    ExitStatus status;
};

SavedSong SavedIn(const std::string& folder)
{
    return {.path = std::filesystem::path(folder) / "song.mp3", .saved = true};
}

const SavesCase kSongSaves[] = {
    {"WithoutDownloadNothingIsUnsaved", std::nullopt, {}, {}, {}, "/fallback", ExitStatus::Success},
    {"AllSaved",
     std::map<int, SavedSong>{{0, SavedIn("/a")}, {1, SavedIn("/b")}, {3, SavedIn("/c")}},
     {0, 1, 3},
     {},
     {},
     "/a",
     ExitStatus::Success},
    // The playlist goes beside the first song saved, not the first song tried.
    {"OneRefusedFailsAndSaysWhy",
     std::map<int, SavedSong>{{0, {.reason = "too large"}}, {1, SavedIn("/b")}, {3, SavedIn("/c")}},
     {1, 3},
     {0},
     {{0, "too large"}},
     "/b",
     ExitStatus::SomeFailed},
    // A song resolved whose save never ended (the job stopped) is not saved either, with no reason.
    {"OneNeverRecordedFails",
     std::map<int, SavedSong>{{0, SavedIn("/a")}, {1, SavedIn("/b")}},
     {0, 1},
     {3},
     {},
     "/a",
     ExitStatus::SomeFailed},
    {"NoneSaved",
     std::map<int, SavedSong>{{0, {.reason = "x"}}, {1, {.reason = "y"}}, {3, {.reason = "z"}}},
     {},
     {0, 1, 3},
     {{0, "x"}, {1, "y"}, {3, "z"}},
     "/fallback",
     ExitStatus::SomeFailed},
};

class SongSaves : public testing::TestWithParam<SavesCase> {};

TEST_P(SongSaves, DecideEachSongOnce)
{
    const SavesCase& c = GetParam();
    const AlbumSongs songs(Walked(4,
                                  {Song(1, u"a", u"http://file1/a.mp3"), Song(2, u"b", u"http://file1/b.mp3"),
                                   Song(4, u"d", u"http://file1/d.mp3")},
                                  {}, {2}),
                           c.saved);
    EXPECT_EQ(songs.Saving(), c.saved.has_value());
    std::vector<int> filed;
    for (const int place : {0, 1, 2, 3}) {
        if (songs.File(place))
            filed.push_back(place);
    }
    EXPECT_EQ(filed, c.filed);
    // With --download a resolved song is saved or unsaved, one of the two; without, neither.
    for (const int place : {0, 1, 3})
        EXPECT_EQ(songs.Unsaved(place), songs.Saving() && !songs.File(place)) << place;
    EXPECT_EQ(songs.Failed(), c.failed);
    EXPECT_EQ(songs.UnsavedCount(), c.failed.size());
    std::vector<std::pair<int, std::string>> notSaved;
    songs.ForEachNotSaved([&](int place, const std::string& reason) { notSaved.emplace_back(place, reason); });
    EXPECT_EQ(notSaved, c.notSaved);
    EXPECT_EQ(songs.FirstSavedFolder("/fallback"), c.firstFolder);
    EXPECT_EQ(songs.Status(), c.status);
}

INSTANTIATE_TEST_SUITE_P(AlbumSongs, SongSaves, testing::ValuesIn(kSongSaves), CaseName());

// A song without a link fails before any save, and stays among the failed in page order with those
// not saved; the status of a job that failed songs is not made better by saving the others.
TEST(AlbumSongs, FailedInPageOrderWithTheSongsWithoutALink)
{
    const AlbumSongs songs(
        Walked(4, {Song(1, u"a", u"http://file1/a.mp3"), Song(3, u"c", u"http://file1/c.mp3"), Song(4, u"d", u"")},
               {1}),
        std::map<int, SavedSong>{{0, {.reason = "x"}}, {2, SavedIn("/a")}, {3, {.reason = "no link"}}});
    EXPECT_EQ(songs.Failed(), (std::vector<std::int32_t>{0, 1, 3}));
    EXPECT_EQ(songs.Status(), ExitStatus::SomeFailed);
    const AlbumSongs savedAll(Walked(2, {Song(1, u"a", u"http://file1/a.mp3")}, {1}),
                              std::map<int, SavedSong>{{0, SavedIn("/a")}});
    EXPECT_EQ(savedAll.Status(), ExitStatus::SomeFailed);
    EXPECT_EQ(savedAll.Failed(), (std::vector<std::int32_t>{1}));
}

}  // namespace
