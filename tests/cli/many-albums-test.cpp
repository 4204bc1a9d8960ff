// sorvane-cli with several albums, given on the command line, in a file and on standard input,
// one of them failing: each format stays one parse, the status is the worst of the albums', and
// each album page is asked for once.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "sorvane/BuildSettings.h"
#include "tests/cli/AlbumAddress.h"
#include "tests/cli/RunLocale.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/RunningStandin.h"
#include "tests/support/TempPath.h"
#include "tests/support/TextLines.h"
#include "text/Utf8Path.h"

namespace {

using clitest::AlbumAddress;
using clitest::CliEnvironment;
using clitest::Localized;

namespace fs = std::filesystem;

// What a media player reads from an extended M3U playlist: for each entry the title of its
// #EXTINF line and the location on the next line; other lines starting with # are comments.
struct PlaylistEntry {
    std::string title;
    std::string location;
    bool operator==(const PlaylistEntry&) const = default;
};

std::vector<PlaylistEntry> ReadPlaylist(const std::string& playlist)
{
    const std::vector<std::string> lines = Lines(playlist);
    EXPECT_FALSE(lines.empty() || lines.front() != "#EXTM3U") << playlist;
    std::vector<PlaylistEntry> entries;
    std::string title;
    for (const std::string& line : lines) {
        if (line.starts_with("#EXTINF:"))
            title = line.substr(line.find(',') + 1);
        else if (!line.empty() && !line.starts_with('#'))
            entries.push_back({std::exchange(title, {}), line});
    }
    return entries;
}

class ManyAlbums : public testing::Test {
protected:
    void SetUp() override
    {
        m_list = ProcessTempPath("many-albums-test", ".txt");
        std::ofstream(m_list) << "# the second album, and the failing one\n\n"
                              << AlbumAddress("Bverifythenanswer") << "\n"
                              << AlbumAddress("Balbumwithnosongs") << "\n";
    }
    void TearDown() override { fs::remove(m_list); }

    // The default album typed, the two of the file, the default album again (run once).
    Finished Run(const std::string& format) const
    {
        return RunProgram(SORVANE_CLI_PATH,
                          {"--format", format, AlbumAddress("B65d782a644a84a7e"), "--input", text::Utf8OfPath(m_list),
                           AlbumAddress("B65d782a644a84a7e")},
                          CliEnvironment(m_standIn.ProxyAddress()));
    }

    RunningStandin m_standIn;
    fs::path m_list;
};

TEST_F(ManyAlbums, JsonIsOneArrayOfTheAlbumsInOrder)
{
    const Finished run = Run("json");
    EXPECT_EQ(run.status, 4);
    const auto albums = nlohmann::json::parse(run.out);
    ASSERT_EQ(albums.size(), 3u);
    EXPECT_EQ(albums[0]["address"], AlbumAddress("B65d782a644a84a7e"));
    EXPECT_EQ(albums[0]["songs"].size(), 11u);
    EXPECT_EQ(albums[1]["address"], AlbumAddress("Bverifythenanswer"));
    EXPECT_EQ(albums[1]["songs"].size(), 4u);
    EXPECT_EQ(albums[2]["songCount"], 0);
    EXPECT_TRUE(albums[2]["message"].is_string());
    // The album's message, the report's text, stays the system's Chinese in every language.
    EXPECT_EQ(run.err, "sorvane-cli: " +
                           Localized("album 3 of 3 failed: " + AlbumAddress("Balbumwithnosongs") + ": ",
                                     "第 3 张专辑（共 3 张）失败：" + AlbumAddress("Balbumwithnosongs") + "：") +
                           "抱歉，恐怕你输入的不是Google音乐专辑下载地址，请检查。\n");
    const auto asked = m_standIn.RequestCounts();
    for (const char* album : {"B65d782a644a84a7e", "Bverifythenanswer", "Balbumwithnosongs"})
        EXPECT_EQ(asked.at(std::string("/music/album?id=") + album), 1) << album;
}

TEST_F(ManyAlbums, ReportNamesEachAlbumBeforeItsText)
{
    const Finished run = Run("report");
    EXPECT_EQ(run.status, 4);
    std::vector<std::string> headers;
    for (const std::string& line : Lines(run.out)) {
        if (line.starts_with("==> "))
            headers.push_back(line);
    }
    EXPECT_EQ(headers, (std::vector<std::string>{"==> " + AlbumAddress("B65d782a644a84a7e") + " <==",
                                                 "==> " + AlbumAddress("Bverifythenanswer") + " <==",
                                                 "==> " + AlbumAddress("Balbumwithnosongs") + " <=="}));
    EXPECT_TRUE(run.out.starts_with(headers.front() + "\n")) << run.out;
}

TEST_F(ManyAlbums, PlaylistReadsBackEveryNameAndLink)
{
    const Finished run = Run("m3u");
    EXPECT_EQ(run.status, 4);
    const std::vector<PlaylistEntry> entries = ReadPlaylist(run.out);
    ASSERT_EQ(entries.size(), 15u);
    EXPECT_EQ(entries[0], (PlaylistEntry{"01. 晨光", "http://file1.top100.cn/201108/65d782a644a84a01.mp3"}));
    EXPECT_EQ(entries[3], (PlaylistEntry{"04. 雨 & 晴", "http://file2.top100.cn/201108/65d782a644a84a04.mp3"}));
    EXPECT_EQ(entries[11], (PlaylistEntry{"1. 清晨", "http://file1.top100.cn/verify/song1.mp3"}));
    // Every playlist line is an #EXTINF line or a link: 1 head and two lines a song.
    EXPECT_EQ(Lines(run.out).size(), 1u + 2 * 15);
}

TEST(Playlist, NamesNeverBreakTheirLinesAndSavedFilesStandRelativeToTheFolder)
{
    RunningStandin standIn;
    const fs::path folder = ProcessTempPath("many-albums-saved");
    const Finished names = RunProgram(SORVANE_CLI_PATH, {"--format", "m3u", AlbumAddress("Bhostilesongnames")},
                                      CliEnvironment(standIn.ProxyAddress()));
    for (const PlaylistEntry& entry : ReadPlaylist(names.out))
        EXPECT_TRUE(entry.location.starts_with("http://file")) << entry.title << " / " << entry.location;

    const Finished saved = RunProgram(SORVANE_CLI_PATH,
                                      {"--format", "m3u", "--download", text::Utf8OfPath(folder),
                                       AlbumAddress("Bdownloadsmall001"), AlbumAddress("Bverifythenanswer")},
                                      CliEnvironment(standIn.ProxyAddress()));
    ASSERT_EQ(saved.status, 0) << saved.err;
    const std::vector<PlaylistEntry> entries = ReadPlaylist(saved.out);
    ASSERT_EQ(entries.size(), 10u);
    EXPECT_EQ(entries[0], (PlaylistEntry{"1. 小文件001", "Bdownloadsmall001/1. 小文件001.mp3"}));
    for (const PlaylistEntry& entry : entries)
        EXPECT_TRUE(fs::exists(folder / text::PathOfUtf8(entry.location))) << entry.location;
    fs::remove_all(folder);
}

}  // namespace
