// sorvane-cli --download through the real stand-in as a file host: every saved file is compared
// byte for byte with what the stand-in serves; scenarios that fail a file once, or always; a run
// interrupted and run again; a folder that cannot be written and a disk that is full.
#include <gtest/gtest.h>

#include <sys/mount.h>
#include <unistd.h>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "sorvane/BuildSettings.h"
#include "standin/SongFile.h"
#include "tests/cli/AlbumAddress.h"
#include "tests/support/CaseName.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/HttpExchange.h"
#include "tests/support/RunningStandin.h"

namespace {

using clitest::AlbumAddress;

namespace fs = std::filesystem;

constexpr std::size_t kSmallFileBytes = 204800;  // the file size of the test albums in the catalogue

std::string Contents(const fs::path& path)
{
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), {}};
}

std::vector<std::string> NamesIn(const fs::path& folder)
{
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

class Download : public testing::Test {
protected:
    void SetUp() override
    {
        m_folder = fs::temp_directory_path() / ("download-test-" + std::to_string(::getpid()));
        fs::remove_all(m_folder);
    }
    void TearDown() override
    {
        ::umount2(m_folder.c_str(), MNT_DETACH);
        fs::remove_all(m_folder);
    }

    Finished Run(const RunningStandin& standIn, std::vector<std::string> args,
                 const char* cli = SORVANE_SHORT_LIMITS_CLI_PATH) const
    {
        args.insert(args.begin(), {"--download", m_folder.string(), "--format", "json"});
        return RunProgram(cli, args, {"http_proxy=" + standIn.ProxyAddress()});
    }

    // Every song the document lists as saved is in its file, byte for byte what the stand-in
    // serves at its link, and no .part file is left for it.
    static void ExpectSavedAsServed(const nlohmann::json& document)
    {
        for (const auto& song : document["songs"]) {
            const fs::path file = song["file"].get<std::string>();
            const std::string link = song["link"];
            EXPECT_EQ(Contents(file), standin::SongFile(link, kSmallFileBytes).Bytes(0, kSmallFileBytes)) << file;
            EXPECT_FALSE(fs::exists(file.string() + ".part")) << file;
        }
    }

    // Mounts a tmpfs on the folder with `options`; false where this machine does not let the test.
    bool MountFolder(const std::string& options) const
    {
        fs::create_directories(m_folder);
        return ::mount("tmpfs", m_folder.c_str(), "tmpfs", 0, options.c_str()) == 0;
    }

    fs::path m_folder;
};

TEST_F(Download, SavesEveryFileAsTheServerHasIt)
{
    RunningStandin standIn;
    const Finished run = Run(standIn, {"--jobs", "3", AlbumAddress("Bdownloadsmall001")}, SORVANE_CLI_PATH);
    ASSERT_EQ(run.status, 0) << run.err;
    const auto document = nlohmann::json::parse(run.out);
    ASSERT_EQ(document["songs"].size(), 6u);
    EXPECT_EQ(document["songs"][0]["file"], (m_folder / "1. 小文件001.mp3").string());
    EXPECT_TRUE(document["notSaved"].empty());
    ExpectSavedAsServed(document);
    EXPECT_EQ(NamesIn(m_folder).size(), 6u);
}

// Each of these files fails on its first request only: cut, stalled, a length that lies, a
// verification page as audio/mpeg and as text/html, a 503, a server that ignores Range, one that
// answers another range. Every one ends saved, whole and right.
TEST_F(Download, FilesThatFailOnceAreSavedWhole)
{
    RunningStandin standIn;
    const Finished run = Run(standIn, {AlbumAddress("Bfileretrysucceed")});
    ASSERT_EQ(run.status, 0) << run.err;
    const auto document = nlohmann::json::parse(run.out);
    EXPECT_EQ(document["songs"].size(), 9u);
    ExpectSavedAsServed(document);
    const auto asked = standIn.RequestCounts();
    EXPECT_EQ(asked.at("/files/normal.mp3"), 1);
    for (const char* once : {"/files/cut.mp3", "/files/stall.mp3", "/files/lying-length.mp3", "/files/verify-audio.mp3",
                             "/files/verify-html.mp3", "/files/503-once.mp3"})
        EXPECT_EQ(asked.at(once), 2) << once;
}

// Files that never arrive: a verification page every time (as audio/mpeg and as text/html) and a
// 404. No final name ever holds a page; the songs count as failed, with the reason.
TEST_F(Download, FilesThatNeverArriveAreFailedSongs)
{
    RunningStandin standIn;
    const Finished run = Run(standIn, {AlbumAddress("Bfilesneverarrive")});
    EXPECT_EQ(run.status, 3) << run.err;
    const auto document = nlohmann::json::parse(run.out);
    EXPECT_EQ(document["songs"].size(), 1u);
    EXPECT_EQ(document["failed"], nlohmann::json({2, 3, 4}));
    ASSERT_EQ(document["notSaved"].size(), 3u);
    for (const auto& song : document["notSaved"])
        EXPECT_FALSE(song["reason"].get<std::string>().empty()) << song;
    ExpectSavedAsServed(document);
    // Only the good file has a final name; a page never reaches a .part file either.
    for (const std::string& name : NamesIn(m_folder)) {
        if (name.ends_with(".part")) {
            EXPECT_EQ(fs::file_size(m_folder / name), 0u) << name;
        }
    }
    EXPECT_EQ(NamesIn(m_folder).size(), 4u);
    EXPECT_EQ(standIn.RequestCounts().at("/files-never/verify-audio-always.mp3"), 26);
}

TEST_F(Download, FilesThereAlreadyAreKeptWithoutARequestUnlessForced)
{
    RunningStandin standIn;
    ASSERT_EQ(Run(standIn, {AlbumAddress("Bdownloadsmall001")}).status, 0);
    const fs::path first = m_folder / "1. 小文件001.mp3";
    std::ofstream(first, std::ios::trunc) << "the user's own copy";
    standIn.ResetCounts();

    ASSERT_EQ(Run(standIn, {AlbumAddress("Bdownloadsmall001")}).status, 0);
    EXPECT_EQ(Contents(first), "the user's own copy");
    EXPECT_EQ(standIn.RequestCounts().count("/download-small/001.mp3"), 0u);

    const Finished forced = Run(standIn, {"--force", AlbumAddress("Bdownloadsmall001")});
    ASSERT_EQ(forced.status, 0) << forced.err;
    ExpectSavedAsServed(nlohmann::json::parse(forced.out));
}

// The folder is flushed once, after the album: a song whose new name a power cut took back is
// found whole under its .part name, and the next run finishes it with a request answered by a
// head alone.
TEST_F(Download, WholePartFileIsFinishedWithoutItsBytesAgain)
{
    RunningStandin standIn;
    ASSERT_EQ(Run(standIn, {AlbumAddress("Bdownloadsmall001")}).status, 0);
    const fs::path first = m_folder / "1. 小文件001.mp3";
    fs::rename(first, first.string() + ".part");
    standIn.ResetCounts();

    const Finished rerun = Run(standIn, {AlbumAddress("Bdownloadsmall001")});
    ASSERT_EQ(rerun.status, 0) << rerun.err;
    ExpectSavedAsServed(nlohmann::json::parse(rerun.out));
    EXPECT_EQ(standIn.RequestCounts().at("/download-small/001.mp3"), 1);
    const auto stats = nlohmann::json::parse(HttpGet(standIn.Port(), "/__stats").body);
    EXPECT_LT(stats.at("bytesSent").get<std::size_t>(), kSmallFileBytes);
}

// Ctrl-C halfway: the transfers stop, the .part files stay, the status is 130 and stderr says how
// to go on. The same command again ends with the files an uninterrupted run gives.
TEST_F(Download, InterruptedRunResumesToTheSameFiles)
{
    RunningStandin standIn({"--rate", "200000"});  // about six seconds for the album
    ChildProcess interrupted(SORVANE_CLI_PATH,
                             {"--download", m_folder.string(), "--jobs", "2", AlbumAddress("Bdownloadsmall001")},
                             {"http_proxy=" + standIn.ProxyAddress()}, ErrorStream::Pipe);
    // Waits for bytes in a .part file; bounded, so that a fault fails the test rather than hanging it.
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    const fs::path part = m_folder / "1. 小文件001.mp3.part";
    while (!(fs::exists(part) && fs::file_size(part) > 0) && std::chrono::steady_clock::now() < giveUp)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    ASSERT_GT(fs::file_size(part), 0u);
    interrupted.Stop(SIGINT);
    const Finished stopped = interrupted.Finish();
    EXPECT_EQ(stopped.status, 130) << stopped.err;
    EXPECT_NE(stopped.err.find("再次运行同一命令即可继续"), std::string::npos) << stopped.err;
    EXPECT_TRUE(fs::exists(part));
    EXPECT_FALSE(fs::exists(m_folder / "6. 小文件006.mp3"));

    const Finished rerun = Run(standIn, {"--jobs", "2", AlbumAddress("Bdownloadsmall001")}, SORVANE_CLI_PATH);
    ASSERT_EQ(rerun.status, 0) << rerun.err;
    ExpectSavedAsServed(nlohmann::json::parse(rerun.out));
    EXPECT_EQ(NamesIn(m_folder).size(), 6u);
}

// As root, permissions do not stop a write: a read-only mount does.
TEST_F(Download, FolderThatCannotBeWrittenEndsTheJob)
{
    if (!MountFolder("ro,size=1m"))
        GTEST_SKIP() << "this machine does not let the test mount a tmpfs";
    RunningStandin standIn;
    const Finished run = Run(standIn, {AlbumAddress("Bdownloadsmall001")});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.out, "");
    EXPECT_TRUE(run.err.starts_with("sorvane-cli: 无法写入文件夹，文件没有保存。（" + m_folder.string())) << run.err;
}

TEST_F(Download, FullDiskEndsTheJobAndKeepsThePart)
{
    if (!MountFolder("size=300k"))
        GTEST_SKIP() << "this machine does not let the test mount a tmpfs";
    RunningStandin standIn;
    const Finished run = Run(standIn, {AlbumAddress("Bdownloadsmall001")});
    EXPECT_EQ(run.status, 1);
    EXPECT_TRUE(run.err.starts_with("sorvane-cli: 磁盘空间不足，无法保存文件。（" + m_folder.string())) << run.err;
    bool partKept = false;
    for (const std::string& name : NamesIn(m_folder)) {
        partKept = partKept || name.ends_with(".part");
        // Whatever has a final name is whole.
        if (!name.ends_with(".part")) {
            EXPECT_EQ(fs::file_size(m_folder / name), kSmallFileBytes) << name;
        }
    }
    EXPECT_TRUE(partKept);
}

}  // namespace
