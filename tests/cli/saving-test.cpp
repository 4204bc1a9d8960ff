// sorvane-cli --download through the real stand-in as a file host: every saved file is compared
// byte for byte with what the stand-in serves; scenarios that fail a file once, or always; files
// without a length, of a hostile size, that change between runs, that ask to be tried later; long
// and awkward names; a run interrupted and run again, also during a retry wait or a page fetch; a
// folder that cannot be written and a disk too small for the files; the files held to a rate.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <map>
#include <numeric>
#include <set>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "download/ArchiveLine.h"
#include "download/ResumeRecord.h"
#include "sorvane/BuildSettings.h"
#include "standin/Catalogue.h"
#include "standin/SongFile.h"
#include "tests/cli/AlbumAddress.h"
#include "tests/cli/RunLocale.h"
#include "tests/download/SystemFiles.h"
#include "tests/support/CaseName.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/FileBytes.h"
#include "tests/support/HttpExchange.h"
#include "tests/support/LoopbackServer.h"
#include "tests/support/PlaylistReader.h"
#include "tests/support/ProxyEnvironment.h"
#include "tests/support/RunningStandin.h"
#include "tests/support/TempPath.h"
#include "tests/support/TextLines.h"
#include "tests/support/ThisSystem.h"
#include "tests/support/TmpfsMount.h"
#include "text/Utf8Path.h"

namespace {

using clitest::AlbumAddress;
using clitest::CliEnvironment;
using clitest::Localized;
using text::PathOfUtf8;
using text::Utf8OfPath;

namespace fs = std::filesystem;

constexpr std::size_t kSmallFileBytes = 204800;  // the file size of the test albums in the catalogue

std::vector<std::string> NamesIn(const fs::path& folder)
{
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) {
        if (entry.path().filename() != RecordsFolder())
            names.push_back(Utf8OfPath(entry.path().filename()));
    }
    std::sort(names.begin(), names.end());
    return names;
}

class Download : public testing::Test {
protected:
    void SetUp() override
    {
        m_folder = ProcessTempPath("saving-test");
        fs::remove_all(m_folder);
    }
    void TearDown() override
    {
        UnmountTmpfs(m_folder);
        fs::remove_all(m_folder);
    }

    Finished Run(const RunningStandin& standIn, std::vector<std::string> args,
                 const char* cli = SORVANE_SHORT_LIMITS_CLI_PATH) const
    {
        args.insert(args.begin(), {"--download", Utf8OfPath(m_folder), "--format", "json"});
        return RunProgram(cli, args, CliEnvironment(standIn.ProxyAddress()));
    }

    // Every song the document lists as saved is in its file, byte for byte what the stand-in
    // serves at its link (of `version`, for files that change), and no .part file is left for it.
    static void ExpectSavedAsServed(const nlohmann::json& document, std::size_t size = kSmallFileBytes, int version = 1)
    {
        for (const auto& song : document["songs"]) {
            const fs::path file = PathOfUtf8(song["file"].get<std::string>());
            const std::string link = song["link"];
            EXPECT_EQ(FileBytes(file), standin::SongFile(link, size, version).Bytes(0, size)) << file;
            EXPECT_FALSE(fs::exists(fs::path(file) += ".part")) << file;
        }
    }

    // Waits, bounded, until each of `parts` in the folder holds bytes.
    void AwaitBytesIn(const std::vector<std::string>& parts) const
    {
        const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        const auto filled = [&] {
            return std::all_of(parts.begin(), parts.end(), [&](const std::string& part) {
                std::error_code ignored;
                return fs::file_size(m_folder / PathOfUtf8(part), ignored) > 0 && !ignored;
            });
        };
        while (!filled() && std::chrono::steady_clock::now() < giveUp)
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        ASSERT_TRUE(filled());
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
    EXPECT_EQ(document["songs"][0]["file"], Utf8OfPath(m_folder / PathOfUtf8("1. 小文件001.mp3")));
    EXPECT_TRUE(document["notSaved"].empty());
    ExpectSavedAsServed(document);
    EXPECT_EQ(NamesIn(m_folder).size(), 6u);
}

struct SavedWholeCase {
    const char* name;
    std::string album;
    std::size_t fileBytes;
    std::map<std::string, int> requests;  // for some of its files
    bool resetHalfway = false;  // one of its files is cut by a reset of the connection
};

const SavedWholeCase kSavedWhole[] = {
    // Each of these files fails on its first request only: cut, stalled, a length that lies, a
    // verification page as audio/mpeg and as text/html, a 503; and a server that ignores Range,
    // one that answers another range.
    {"FilesThatFailOnce",
     "Bfileretrysucceed",
     kSmallFileBytes,
     {{"/files/normal.mp3", 1},
      {"/files/cut.mp3", 2},
      {"/files/stall.mp3", 2},
      {"/files/lying-length.mp3", 2},
      {"/files/verify-audio.mp3", 2},
      {"/files/verify-html.mp3", 2},
      {"/files/503-once.mp3", 2}}},
    // Files whose end only the transfer tells: chunked, cut once without its last chunk, ended by
    // the server closing the connection, and reset once halfway.
    {"FilesWithoutALength",
     "Bfilesnolength001",
     409600,
     {{"/files-no-length/chunked.mp3", 1},
      {"/files-no-length/chunked-cut.mp3", 2},
      {"/files-no-length/close-delimited.mp3", 1},
      {"/files-no-length/close-reset.mp3", 2}},
     true},
};

class SavedWhole : public Download, public testing::WithParamInterface<SavedWholeCase> {};

// Every file of the album ends saved, whole and right, after as many requests as it needed.
TEST_P(SavedWhole, EveryFileAsTheServerHasIt)
{
    const SavedWholeCase& c = GetParam();
    if (UnderWine() && c.resetHalfway)
        GTEST_SKIP() << kWineReadsResetsAsCloses;
    RunningStandin standIn;
    const Finished run = Run(standIn, {AlbumAddress(c.album)});
    ASSERT_EQ(run.status, 0) << run.err;
    const auto document = nlohmann::json::parse(run.out);
    EXPECT_EQ(document["songs"].size(), document["songCount"].get<std::size_t>());
    ExpectSavedAsServed(document, c.fileBytes);
    const auto asked = standIn.RequestCounts();
    for (const auto& [file, requests] : c.requests)
        EXPECT_EQ(asked.at(file), requests) << file;
}

INSTANTIATE_TEST_SUITE_P(Download, SavedWhole, testing::ValuesIn(kSavedWhole), CaseName());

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
    // Only the good file has a name; a page never reaches a .part file, nor leaves an empty one.
    EXPECT_EQ(NamesIn(m_folder), std::vector<std::string>{document["songs"][0]["file"].get<std::string>().substr(
                                     Utf8OfPath(m_folder).size() + 1)});
    // Each song not saved has its line on stderr, with why.
    for (const int number : {2, 3, 4})
        EXPECT_NE(run.err.find("sorvane-cli: " +
                               Localized("song " + std::to_string(number) + " was not saved: ",
                                         "第 " + std::to_string(number) + " 首歌没有保存：")),
                  std::string::npos)
            << run.err;
    EXPECT_EQ(standIn.RequestCounts().at("/files-never/verify-audio-always.mp3"), 26);
}

TEST_F(Download, FilesThereAlreadyAreKeptWithoutARequestUnlessForced)
{
    RunningStandin standIn;
    ASSERT_EQ(Run(standIn, {AlbumAddress("Bdownloadsmall001")}).status, 0);
    const fs::path first = m_folder / PathOfUtf8("1. 小文件001.mp3");
    std::ofstream(first, std::ios::trunc) << "the user's own copy";
    standIn.ResetCounts();

    ASSERT_EQ(Run(standIn, {AlbumAddress("Bdownloadsmall001")}).status, 0);
    EXPECT_EQ(FileBytes(first), "the user's own copy");
    EXPECT_EQ(standIn.RequestCounts().count("/download-small/001.mp3"), 0u);

    const Finished forced = Run(standIn, {"--force", AlbumAddress("Bdownloadsmall001")});
    ASSERT_EQ(forced.status, 0) << forced.err;
    ExpectSavedAsServed(nlohmann::json::parse(forced.out));
}

// The files saved on threads of their own while later pages resolve: the output, the files and
// their names are those of one job, in every format.
TEST_F(Download, OutputAndFilesDoNotDependOnJobs)
{
    RunningStandin standIn;
    for (const char* format : {"json", "report", "m3u"}) {
        SCOPED_TRACE(format);
        std::map<std::string, std::string> outputs;
        std::map<std::string, std::vector<std::string>> names;
        for (const char* jobs : {"1", "8"}) {
            fs::remove_all(m_folder);
            const Finished run = RunProgram(SORVANE_SHORT_LIMITS_CLI_PATH,
                                            {"--download", Utf8OfPath(m_folder), "--format", format, "--jobs", jobs,
                                             AlbumAddress("Bfileretrysucceed")},
                                            CliEnvironment(standIn.ProxyAddress()));
            ASSERT_EQ(run.status, 0) << run.err;
            outputs[jobs] = run.out;
            names[jobs] = NamesIn(m_folder);
        }
        EXPECT_EQ(outputs["8"], outputs["1"]);
        EXPECT_EQ(names["8"], names["1"]);
    }
}

// A rerun over a saved album.

// The stand-in's requests, the album pages' among them, counted all together.
int AllRequests(const RunningStandin& standIn)
{
    int asked = 0;
    for (const auto& [address, count] : standIn.RequestCounts())
        asked += count;
    return asked;
}

struct MarkedRerunCase {
    const char* name;
    std::string album;
    std::vector<std::string> options;
};

const MarkedRerunCase kMarkedReruns[] = {
    {"SmallFiles", "Bdownloadsmall001", {}},
    {"ThreeJobs", "Bdownloadsmall001", {"--jobs", "3"}},
    {"PortableNames", "Bdownloadsmall001", {"--portable-names"}},
    // Ids holding a line break, "#", "&", "/", "%", Chinese characters, "?" and a blank.
    {"HostileIds", "Bhostilesongids01", {"--jobs", "3"}},
    {"HostileIdsPortable", "Bhostilesongids01", {"--portable-names"}},
};

class MarkedRerun : public Download, public testing::WithParamInterface<MarkedRerunCase> {
protected:
    Finished RunAs(const RunningStandin& standIn, const std::string& format) const
    {
        std::vector<std::string> args{"--download", Utf8OfPath(m_folder), "--format", format};
        args.insert(args.end(), GetParam().options.begin(), GetParam().options.end());
        args.push_back(AlbumAddress(GetParam().album));
        return RunProgram(SORVANE_SHORT_LIMITS_CLI_PATH, args, CliEnvironment(standIn.ProxyAddress()));
    }
};

// Every file there, marked by the run that saved it: the same command again asks for the album
// page alone and writes, in every format, what the first run wrote.
TEST_P(MarkedRerun, AsksForTheAlbumPageAloneAndWritesTheSame)
{
    RunningStandin standIn;
    for (const char* format : {"json", "report", "links", "aria2", "m3u"}) {
        SCOPED_TRACE(format);
        fs::remove_all(m_folder);
        standIn.ResetCounts();
        const Finished first = RunAs(standIn, format);
        ASSERT_EQ(first.status, 0) << first.err;
        const int firstRequests = AllRequests(standIn);
        const std::vector<std::string> files = NamesIn(m_folder);
        ASSERT_GT(firstRequests, 1);
        standIn.ResetCounts();

        const Finished rerun = RunAs(standIn, format);
        ASSERT_EQ(rerun.status, 0) << rerun.err;
        EXPECT_EQ(rerun.out, first.out);
        EXPECT_EQ(AllRequests(standIn), 1) << "only the album page";
        EXPECT_EQ(NamesIn(m_folder), files);
    }
}

INSTANTIATE_TEST_SUITE_P(Download, MarkedRerun, testing::ValuesIn(kMarkedReruns), CaseName());

struct UnmarkedCase {
    const char* name;
    // Changes the saved folder: song 1's file at `one`, song 2's at `two`.
    void (*change)(const fs::path& one, const fs::path& two);
    std::vector<std::string> pagesAsked;  // the songs whose pages the rerun asks for
    std::vector<std::string> filesAsked;
    // Song 1's file under its name has another song's mark: not saved, nor saved over.
    bool firstNotSaved = false;
};

const std::string kMarkAttribute = "user.sorvane.song";

std::string MarkOf(const fs::path& file)
{
    return UserAttribute(file, kMarkAttribute.c_str()).value_or("");
}

// `mark` with its link replaced by `link`, the rest as it was.
std::string WithLink(const std::string& mark, const std::string& link)
{
    const std::size_t start = mark.find("\nlink ") + 1;
    const std::size_t value = mark.find('\n', start) + 1;
    const std::size_t length = std::stoul(mark.substr(start + 5, value - 1 - start - 5));
    return mark.substr(0, start) + "link " + std::to_string(link.size()) + "\n" + link + mark.substr(value + length);
}

// Gives song 1's file a mark that is its own but for the link, which no song page could give.
template <const char* link>
void ForgeLink(const fs::path& one, const fs::path&)
{
    const std::string mark = WithLink(MarkOf(one), link);
    ASSERT_TRUE(SetUserAttribute(one, kMarkAttribute.c_str(), mark));
}

constexpr char kLinkWithALineBreak[] = "http://file2.top100.cn/download-small/001\n  out=x.mp3";
constexpr char kLinkOfAFile[] = "file:///etc/shadow.mp3";
constexpr char kLinkPastItsExtension[] = "http://file2.top100.cn/a.mp3?b.mp3";

const UnmarkedCase kUnmarked[] = {
    // A copy without its attributes: the user's file, as far as anyone can tell.
    {"CopiedWithoutTheMark",
     [](const fs::path& one, const fs::path&) {
         fs::copy_file(one, fs::path(one) += ".copy");
         fs::rename(fs::path(one) += ".copy", one);
     },
     {"001"},
     {}},
    // Song 2's file under song 1's name: neither is taken for what its name says.
    {"AnotherSongsFileUnderTheName", [](const fs::path& one, const fs::path& two) { fs::rename(two, one); },
     {"001", "002"},
     {"002"},
     true},
    // Song 1's file with song 2's mark, of the very same length.
    {"MarkOfAnotherSong",
     [](const fs::path& one, const fs::path& two) {
         const std::string mark = MarkOf(two);
         ASSERT_TRUE(SetUserAttribute(one, kMarkAttribute.c_str(), mark));
     },
     {"001"},
     {},
     true},
    {"MarkGarbled",
     [](const fs::path& one, const fs::path&) {
         const std::string mark = MarkOf(one).substr(0, 30);
         ASSERT_TRUE(SetUserAttribute(one, kMarkAttribute.c_str(), mark));
     },
     {"001"},
     {}},
    {"MarksLinkWithALineBreak", ForgeLink<kLinkWithALineBreak>, {"001"}, {}},
    {"MarksLinkOfAFile", ForgeLink<kLinkOfAFile>, {"001"}, {}},
    {"MarksLinkPastItsExtension", ForgeLink<kLinkPastItsExtension>, {"001"}, {}},
    // Written over by the user: the mark stays, the length it vouches for does not.
    {"WrittenOver", [](const fs::path& one, const fs::path&) { std::ofstream(one, std::ios::trunc) << "mine"; },
     {"001"},
     {}},
};

class UnmarkedRerun : public Download, public testing::WithParamInterface<UnmarkedCase> {};

// A file not known for its song's is handled as without marks: its song's page is asked for, and a
// file under the song's name counts as saved, unless its mark gives it to another song.
TEST_P(UnmarkedRerun, AsksForThePageOfEachSongNotKnown)
{
    const UnmarkedCase& c = GetParam();
    RunningStandin standIn;
    const Finished first = Run(standIn, {AlbumAddress("Bdownloadsmall001")});
    ASSERT_EQ(first.status, 0) << first.err;
    const fs::path one = m_folder / PathOfUtf8("1. 小文件001.mp3");
    const fs::path two = m_folder / PathOfUtf8("2. 小文件002.mp3");
    if (MarkOf(one).empty())
        GTEST_SKIP() << "the temporary folder keeps no user attributes";
    if (!MarksFollowRenames() && std::string(c.name) == "AnotherSongsFileUnderTheName")
        GTEST_SKIP() << "the marks here are companions kept for a name: a file renamed over another has no mark, "
                        "and counts as the user's own";
    c.change(one, two);
    standIn.ResetCounts();

    const std::string firstBytes = FileBytes(one);
    const Finished rerun = Run(standIn, {AlbumAddress("Bdownloadsmall001")});
    ASSERT_EQ(rerun.status, c.firstNotSaved ? 3 : 0) << rerun.err;
    EXPECT_EQ(nlohmann::json::parse(rerun.out)["songs"].size(), c.firstNotSaved ? 5u : 6u);
    if (c.firstNotSaved) {
        EXPECT_EQ(nlohmann::json::parse(rerun.out)["notSaved"][0]["number"], 1);
        EXPECT_EQ(FileBytes(one), firstBytes);
    }
    std::map<std::string, int> expected{{"/music/album?id=Bdownloadsmall001", 1}};
    for (const std::string& song : c.pagesAsked)
        expected["/music/top100/musicdownload?id=Sdownloadsmall" + song] = 1;
    for (const std::string& song : c.filesAsked)
        expected["/download-small/" + song + ".mp3"] = 1;
    EXPECT_EQ(standIn.RequestCounts(), expected);
    const auto document = nlohmann::json::parse(rerun.out);
    for (const auto& song : document["songs"]) {
        const std::string link = song["link"];
        if (std::ranges::any_of(c.filesAsked, [&](const std::string& file) { return link.ends_with(file + ".mp3"); })) {
            EXPECT_TRUE(FileBytes(PathOfUtf8(song["file"].get<std::string>())) ==
                        standin::SongFile(link, kSmallFileBytes).Bytes(0, kSmallFileBytes))
                << "fetched again as the server has it: " << link;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Download, UnmarkedRerun, testing::ValuesIn(kUnmarked), CaseName());

// A song without its block on the album page has no id: no mark, even one of an empty id, makes
// it a song saved.
TEST_F(Download, SongWithoutAnIdIsNeverKnownByAMark)
{
    RunningStandin standIn;
    const Finished first = Run(standIn, {AlbumAddress("Bfouricons3blocks")});
    ASSERT_EQ(first.status, 3) << first.err;
    const fs::path forged = m_folder / "4. X.mp3";
    std::ofstream(forged) << "hello";
    const std::string mark = "sorvane-song 1\nid 0\n\nname 1\nX\nlink 28\nhttp://file9.top100.cn/x.mp3\nsize 5\n";
    if (!SetUserAttribute(forged, kMarkAttribute.c_str(), mark))
        GTEST_SKIP() << "the temporary folder keeps no user attributes";
    const Finished rerun = Run(standIn, {AlbumAddress("Bfouricons3blocks")});
    EXPECT_EQ(rerun.status, 3) << rerun.err;
    EXPECT_EQ(rerun.out, first.out);
}

// --force takes no mark for a song's file: every page and every file is asked for again.
TEST_F(Download, ForcedRerunAsksForEverySongAgain)
{
    RunningStandin standIn;
    ASSERT_EQ(Run(standIn, {AlbumAddress("Bdownloadsmall001")}).status, 0);
    standIn.ResetCounts();
    const Finished forced = Run(standIn, {"--force", AlbumAddress("Bdownloadsmall001")});
    ASSERT_EQ(forced.status, 0) << forced.err;
    EXPECT_EQ(AllRequests(standIn), 1 + 6 + 6);
    ExpectSavedAsServed(nlohmann::json::parse(forced.out));
}

// The folder is flushed once, after the album: a song whose new name a power cut took back is
// found whole under its .part name, and the next run finishes it with a request answered by a
// head alone.
TEST_F(Download, WholePartFileIsFinishedWithoutItsBytesAgain)
{
    RunningStandin standIn;
    const Finished firstRun = Run(standIn, {AlbumAddress("Bdownloadsmall001")});
    ASSERT_EQ(firstRun.status, 0);
    const fs::path first = m_folder / PathOfUtf8("1. 小文件001.mp3");
    const fs::path part = fs::path(first) += ".part";
    fs::rename(first, part);
    // The record the .part had until its final name, as a power cut leaves it.
    const std::string link = nlohmann::json::parse(firstRun.out)["songs"][0]["link"];
    const std::string record = *download::FormatResumeRecord({link, standin::SongFile(link, kSmallFileBytes).ETag()});
    ASSERT_TRUE(SetUserAttribute(part, "user.sorvane.resume", record));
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
    if (UnderWine())
        GTEST_SKIP() << kWineRefusesCtrlBreak;
    RunningStandin standIn({"--rate", "200000"});  // about six seconds for the album
    ChildProcess interrupted(SORVANE_CLI_PATH,
                             {"--download", Utf8OfPath(m_folder), "--jobs", "2", AlbumAddress("Bdownloadsmall001")},
                             CliEnvironment(standIn.ProxyAddress()), ErrorStream::Pipe);
    // Waits for bytes in a .part file; bounded, so that a fault fails the test rather than hanging it.
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    const fs::path part = m_folder / PathOfUtf8("1. 小文件001.mp3.part");
    while (!(fs::exists(part) && fs::file_size(part) > 0) && std::chrono::steady_clock::now() < giveUp)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    ASSERT_GT(fs::file_size(part), 0u);
    interrupted.Stop(SIGINT);
    const Finished stopped = interrupted.Finish();
    EXPECT_EQ(stopped.status, 130) << stopped.err;
    EXPECT_NE(stopped.err.find(Localized("run the same command again to resume", "再次运行同一命令即可继续")),
              std::string::npos)
        << stopped.err;
    EXPECT_TRUE(fs::exists(part));
    EXPECT_FALSE(fs::exists(m_folder / PathOfUtf8("6. 小文件006.mp3")));

    const Finished rerun = Run(standIn, {"--jobs", "2", AlbumAddress("Bdownloadsmall001")}, SORVANE_CLI_PATH);
    ASSERT_EQ(rerun.status, 0) << rerun.err;
    ExpectSavedAsServed(nlohmann::json::parse(rerun.out));
    EXPECT_EQ(NamesIn(m_folder).size(), 6u);
}

// The sentence for a folder that cannot be written, up to the detail's first character.
std::string FolderNotWritten()
{
    return Localized("The folder cannot be written; the file was not saved. (", "无法写入文件夹，文件没有保存。（");
}

// As root, permissions do not stop a write: a read-only mount does.
TEST_F(Download, FolderThatCannotBeWrittenEndsTheJob)
{
    if (!MountTmpfs(m_folder, "ro,size=1m"))
        GTEST_SKIP() << "this machine does not let the test mount a tmpfs";
    RunningStandin standIn;
    const Finished run = Run(standIn, {AlbumAddress("Bdownloadsmall001")});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.out, "");
    EXPECT_TRUE(run.err.starts_with("sorvane-cli: " + FolderNotWritten() + Utf8OfPath(m_folder))) << run.err;
}

// A disk error ends the whole run: no album after it could be saved either.
TEST_F(Download, FolderThatCannotBeWrittenEndsTheWholeRun)
{
    if (!MountTmpfs(m_folder, "ro,size=1m"))
        GTEST_SKIP() << "this machine does not let the test mount a tmpfs";
    RunningStandin standIn;
    const Finished run = Run(standIn, {AlbumAddress("Bdownloadsmall001"), AlbumAddress("B65d782a644a84a7e")});
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.err.find(FolderNotWritten() + Utf8OfPath(m_folder)), std::string::npos) << run.err;
    EXPECT_EQ(standIn.RequestCounts().count("/music/album?id=B65d782a644a84a7e"), 0u) << "the second album started";
}

// A disk too small for the files: each is refused before its first byte, saying both sizes and
// what is missing (the reserve is larger than this disk), and the others go on; no file gets a
// name, not even an empty .part, and the disk keeps its reserve.
TEST_F(Download, SmallDiskRefusesWhatCannotFit)
{
    if (!MountTmpfs(m_folder, "size=1m"))
        GTEST_SKIP() << "this machine does not let the test mount a tmpfs";
    RunningStandin standIn;
    const Finished run = Run(standIn, {AlbumAddress("Bdownloadsmall001")});
    EXPECT_EQ(run.status, 3) << run.err;
    const auto document = nlohmann::json::parse(run.out);
    ASSERT_EQ(document["notSaved"].size(), 6u);
    const std::string missing = std::to_string(kSmallFileBytes + (64u << 20) - (1u << 20));
    for (const auto& song : document["notSaved"]) {
        const std::string reason = song["reason"];
        EXPECT_EQ(reason, Localized("the file needs 204800 more bytes, but the disk has 1048576 bytes free and 64 MiB "
                                    "must stay free: " +
                                        missing + " bytes are missing",
                                    "文件还需要 204800 字节，但磁盘只剩 1048576 字节，而且要留出 64 MiB 不用：还差 " +
                                        missing + " 字节"));
        EXPECT_NE(run.err.find(reason + "\n"), std::string::npos) << run.err;
    }
    EXPECT_EQ(NamesIn(m_folder), std::vector<std::string>{});
    // Refused at once, not tried again.
    EXPECT_EQ(standIn.RequestCounts().at("/download-small/001.mp3"), 1);
}

// A disk that fills while a file is written (a body without end, no --max-filesize) ends the run
// as a full disk does: status 1 and the sentence naming the file, which says the reserve was
// reached (the disk still shows it free).
TEST_F(Download, DiskThatFillsDuringTheRunEndsIt)
{
    if (!MountTmpfs(m_folder, "size=" + std::to_string((64u << 20) + (512u << 10))))
        GTEST_SKIP() << "this machine does not let the test mount a tmpfs";
    RunningStandin standIn;
    const Finished run = Run(standIn, {AlbumAddress("Bfileendlessbody1")});
    EXPECT_EQ(run.status, 1) << run.err;
    EXPECT_EQ(run.out, "");
    EXPECT_NE(run.err.find(Localized("Not enough room on the disk to save the file. (", "磁盘空间不足，无法保存文件。（") +
                           Utf8OfPath(m_folder / PathOfUtf8("2. 永无止境.mp3.part")) + ": " +
                           Localized("the free room on the disk, less what the other files being saved still need, is "
                                     "down to the 64 MiB that must stay free",
                                     "磁盘的剩余空间减去其他正在保存的文件还需要的部分，只剩必须留出的 64 MiB")),
              std::string::npos)
        << run.err;
}

// Files saved at once never count on the same free room: with room for two of the 2 MiB files
// beside the reserve, four jobs save two of them whole, and each of the others is refused before
// its first byte with the room sentence; no .part is left half written.
TEST_F(Download, FilesSavedAtOnceShareTheRoomLeft)
{
    if (!MountTmpfs(m_folder, "size=" + std::to_string((64u << 20) + (5u << 20))))
        GTEST_SKIP() << "this machine does not let the test mount a tmpfs";
    RunningStandin standIn;
    const Finished run = Run(standIn, {"-j", "4", AlbumAddress("Bdownloadlimited1")});
    EXPECT_EQ(run.status, 3) << run.err;
    const auto document = nlohmann::json::parse(run.out);
    ASSERT_EQ(document["notSaved"].size(), 6u) << run.err;
    for (const auto& song : document["notSaved"]) {
        const std::string reason = song["reason"];
        EXPECT_TRUE(reason.starts_with(Localized("the file needs 2097152 more bytes, but the disk has ",
                                                 "文件还需要 2097152 字节，但磁盘只剩 ")))
            << reason;
    }
    std::size_t saved = 0;
    for (const auto& song : document["songs"]) {
        if (!song.contains("file") || !fs::exists(PathOfUtf8(song["file"].get<std::string>())))
            continue;
        const std::string link = song["link"];
        EXPECT_EQ(FileBytes(PathOfUtf8(song["file"].get<std::string>())), standin::SongFile(link, 2u << 20, 1).Bytes(0, 2u << 20));
        ++saved;
    }
    EXPECT_EQ(saved, 2u);
    const auto names = NamesIn(m_folder);
    EXPECT_EQ(names.size(), 2u);
    EXPECT_EQ(std::count_if(names.begin(), names.end(), [](const std::string& name) { return name.ends_with(".part"); }),
              0);
    // Refused at once, not tried again.
    for (const auto& [file, count] : standIn.RequestCounts())
        if (file.find(".mp3") != std::string::npos) {
            EXPECT_EQ(count, 1) << file;
        }
}

struct HostileSizeCase {
    const char* name;
    std::string album;
    std::vector<std::string> args;
    std::string file;  // the hostile file's address
    std::string reasonStart;
};

const HostileSizeCase kHostileSizes[] = {
    {"AnnouncedAsTenTerabytes",
     "Bfilehugelength01",
     {},
     "/files-huge/huge-length.mp3",
     Localized("the file is 10000000000000 bytes, more than the 4294967296 allowed (--max-filesize)",
               "文件有 10000000000000 字节，超过了允许的 4294967296 字节（--max-filesize）")},
    {"BodyWithoutEnd",
     "Bfileendlessbody1",
     {"--max-filesize", "1M"},
     "/files-endless/endless.mp3",
     Localized("the file grew past the 1048576 bytes allowed (--max-filesize)",
               "文件超过了允许的 1048576 字节（--max-filesize）")},
};

class HostileSizes : public Download, public testing::WithParamInterface<HostileSizeCase> {};

// A file that can never be the song fails at once, without another attempt, and leaves no .part;
// the album's other song is saved.
TEST_P(HostileSizes, FailTheSongAtOnceAndLeaveNoPart)
{
    const HostileSizeCase& c = GetParam();
    RunningStandin standIn;
    std::vector<std::string> args = c.args;
    args.push_back(AlbumAddress(c.album));
    const Finished run = Run(standIn, args);
    EXPECT_EQ(run.status, 3) << run.err;
    const auto document = nlohmann::json::parse(run.out);
    ASSERT_EQ(document["notSaved"].size(), 1u);
    EXPECT_EQ(document["notSaved"][0]["number"], 2);
    EXPECT_EQ(document["notSaved"][0]["reason"], c.reasonStart);
    EXPECT_NE(run.err.find("sorvane-cli: " + Localized("song 2 was not saved: ", "第 2 首歌没有保存：") + c.reasonStart +
                           "\n"),
              std::string::npos)
        << run.err;
    ExpectSavedAsServed(document, standin::kDefaultSongFileBytes);
    EXPECT_EQ(standIn.RequestCounts().at(c.file), 1);
    EXPECT_EQ(NamesIn(m_folder).size(), 1u) << "a .part was left";
    const auto stats = nlohmann::json::parse(HttpGet(standIn.Port(), "/__stats").body);
    EXPECT_LT(stats.at("bytesSent").get<std::size_t>(), 8u << 20);
}

INSTANTIATE_TEST_SUITE_P(Download, HostileSizes, testing::ValuesIn(kHostileSizes), CaseName());

// A 503 whose Retry-After asks for 3 seconds: the next attempt waits that long (no --retry-wait),
// and the progress line says so.
TEST_F(Download, RetryAfterIsWaitedFor)
{
    if (!kTerminalsAvailable)
        GTEST_SKIP() << kNoTerminalReason;
    RunningStandin standIn;
    const auto started = std::chrono::steady_clock::now();
    const Finished run =
        RunProgram(SORVANE_CLI_PATH, {"--download", Utf8OfPath(m_folder), AlbumAddress("Bfileretryafter01")},
                   CliEnvironment(standIn.ProxyAddress()), ErrorStream::Terminal);
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_GE(std::chrono::steady_clock::now() - started, std::chrono::seconds(3));
    EXPECT_NE(run.err.find(Localized("waiting 2 0:03", "第 2 首等待 0:03")), std::string::npos) << run.err;
    EXPECT_EQ(standIn.RequestCounts().at("/files-retry-after/retry-after-3.mp3"), 2);
}

// Interrupted while its files are half there, then run again after the server replaced both by
// files of the same length (a new ETag and date; one of them has no ETag at all): the rerun saves
// the new files, never the old heads with the new tails.
TEST_F(Download, FileChangedBetweenRunsIsSavedAsTheNewFile)
{
    if (UnderWine())
        GTEST_SKIP() << kWineRefusesCtrlBreak;
    RunningStandin standIn;
    ChildProcess interrupted(SORVANE_CLI_PATH,
                             {"--download", Utf8OfPath(m_folder), "--jobs", "2", AlbumAddress("Bfilechangesrun01")},
                             CliEnvironment(standIn.ProxyAddress()), ErrorStream::Pipe);
    AwaitBytesIn({"1. 下载中途变了.mp3.part", "2. 变了却没有标签.mp3.part"});
    interrupted.Stop(SIGINT);
    ASSERT_EQ(interrupted.Finish().status, 130);
    EXPECT_FALSE(UserAttribute(m_folder / PathOfUtf8("1. 下载中途变了.mp3.part"), "user.sorvane.resume").value_or("").empty());

    const Finished rerun = Run(standIn, {AlbumAddress("Bfilechangesrun01")}, SORVANE_CLI_PATH);
    ASSERT_EQ(rerun.status, 0) << rerun.err;
    ExpectSavedAsServed(nlohmann::json::parse(rerun.out), 409600, 2);
}

// Names as long as real ones get, in characters of one to four bytes, and one of the characters
// FAT refuses: each saved under a name that fits with ".part" added, the same aria2 gives.
TEST_F(Download, LongAndAwkwardNamesAreSavedUnderTheNamesAria2Gives)
{
    RunningStandin standIn;
    for (const bool portable : {false, true}) {
        std::vector<std::string> options;
        if (portable)
            options.push_back("--portable-names");
        std::vector<std::string> saving = options;
        saving.push_back(AlbumAddress("Bfilelongnames001"));
        const Finished run = Run(standIn, saving);
        ASSERT_EQ(run.status, 0) << run.err;
        const auto document = nlohmann::json::parse(run.out);
        ExpectSavedAsServed(document, standin::kDefaultSongFileBytes);

        std::vector<std::string> listing = options;
        listing.insert(listing.end(), {"--format", "aria2", AlbumAddress("Bfilelongnames001")});
        const Finished aria2 = RunProgram(SORVANE_CLI_PATH, listing, CliEnvironment(standIn.ProxyAddress()));
        std::vector<std::string> aria2Names;
        for (const std::string& line : Lines(aria2.out)) {
            if (line.starts_with("  out="))
                aria2Names.push_back(line.substr(6));
        }
        std::vector<std::string> savedNames;
        for (const auto& song : document["songs"]) {
            const std::string name = Utf8OfPath(PathOfUtf8(song["file"].get<std::string>()).filename());
            // Room for our ".part" and for the control file aria2 writes beside it, ".aria2__temp".
            EXPECT_LE(name.size() + std::string_view(".aria2__temp").size(), 255u) << name;
            savedNames.push_back(name);
        }
        // Names here hold none of the characters FAT refuses: the saver falls back to the portable name.
        if (!HasPosixFiles() && !portable && !aria2Names.empty())
            aria2Names.back() = "4. A_B_C_D_E_F_G_H..mp3";
        EXPECT_EQ(savedNames, aria2Names);
        ASSERT_EQ(savedNames.size(), 4u);
        EXPECT_TRUE(savedNames[0].starts_with("1. 柴可夫斯基第六交响曲")) << savedNames[0];
        EXPECT_EQ(savedNames[3],
                  portable || !HasPosixFiles() ? "4. A_B_C_D_E_F_G_H..mp3" : "4. A<B>C:D\"E|F?G*H..mp3");
        fs::remove_all(m_folder);
    }
}

// The stand-in's count of bytes sent so far.
double BytesSent(const RunningStandin& standIn)
{
    return nlohmann::json::parse(HttpGet(standIn.Port(), "/__stats").body).at("bytesSent").get<double>();
}

// --limit-rate holds all the files together, whatever --jobs: eight files of 2 MiB, all under way
// at once, take the limit's time, and over no second after the first (while the kernels' buffers
// fill up) does the stand-in send much more than the limit. The limit is high enough that
// loopback's own steps, a 64 KiB window (its MTU) at a time on each connection, stay small beside
// it: at 300K a second, six connections' windows alone made single seconds look 40% too fast.
TEST_F(Download, LimitRateHoldsAllTheFilesTogether)
{
    using Clock = std::chrono::steady_clock;
    constexpr double kLimit = 4 << 20;
    constexpr std::size_t kFileBytes = 2 << 20;
    RunningStandin standIn;
    const auto started = Clock::now();
    ChildProcess saving(SORVANE_CLI_PATH,
                        {"--download", Utf8OfPath(m_folder), "--format", "json", "--jobs", "8", "--limit-rate", "4M",
                         AlbumAddress("Bdownloadlimited1")},
                        {ProxyVariable(standIn.ProxyAddress())}, ErrorStream::Pipe);
    std::vector<std::pair<double, double>> sent;  // seconds since the start, and bytes sent by then
    const auto giveUp = started + std::chrono::seconds(60);
    while (saving.IsRunning() && Clock::now() < giveUp) {
        sent.emplace_back(std::chrono::duration<double>(Clock::now() - started).count(), BytesSent(standIn));
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    const double seconds = std::chrono::duration<double>(Clock::now() - started).count();
    const Finished run = saving.Finish();
    ASSERT_EQ(run.status, 0) << run.err;
    const auto document = nlohmann::json::parse(run.out);
    ASSERT_EQ(document["songs"].size(), 8u);
    ExpectSavedAsServed(document, kFileBytes);
    sent.emplace_back(seconds, BytesSent(standIn));

    // The pages come on top of the files. How close to the limit the run keeps is a figure of the
    // benchmark (rate-accuracy): a loaded machine may run slower, never faster.
    const double average = sent.back().second / seconds;
    EXPECT_LE(average, 1.05 * kLimit);
    std::size_t end = 0;
    for (const auto& [start, before] : sent) {
        while (end < sent.size() && sent[end].first < start + 1)
            ++end;
        if (start < 1 || end == sent.size())
            continue;
        const double rate = (sent[end].second - before) / (sent[end].first - start);
        EXPECT_LE(rate, 1.25 * kLimit) << "in the second from " << start << " s";
    }
}

// At 4K a second over six files, each transfer is held back about a second and a half between two
// pieces of 1 KiB, longer than the short-limits build's stall time-out of 1 s: none is taken for a
// stalled one and asked for again. Ctrl-C then stops the run within a second, held transfers and
// all (libcurl itself would look at a paused transfer only once a second).
TEST_F(Download, HeldBackTransfersNeitherStallNorOutliveCtrlC)
{
    if (UnderWine())
        GTEST_SKIP() << kWineRefusesCtrlBreak;
    RunningStandin standIn;
    ChildProcess saving(
        SORVANE_SHORT_LIMITS_CLI_PATH,
        {"--download", Utf8OfPath(m_folder), "--jobs", "6", "--limit-rate", "4K", AlbumAddress("Bdownloadsmall001")},
        {ProxyVariable(standIn.ProxyAddress())}, ErrorStream::Pipe);
    const std::string last = "/download-small/006.mp3";
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (standIn.RequestCounts().count(last) == 0 && std::chrono::steady_clock::now() < giveUp)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    ASSERT_EQ(standIn.RequestCounts().count(last), 1u);
    std::this_thread::sleep_for(std::chrono::seconds(3));
    const auto signalled = std::chrono::steady_clock::now();
    EXPECT_EQ(saving.Stop(SIGINT), 130);
    EXPECT_LT(std::chrono::steady_clock::now() - signalled, std::chrono::seconds(1));
    const auto asked = standIn.RequestCounts();
    for (int song = 1; song <= 6; ++song) {
        const std::string file = "/download-small/00" + std::to_string(song) + ".mp3";
        EXPECT_EQ(asked.at(file), 1) << file;
    }
}

struct StopCase {
    const char* name;
    int signal;
};

class StopDuringAWait : public Download, public testing::WithParamInterface<StopCase> {};

// Ctrl-C or SIGTERM while a song page's retries wait 5 seconds each: the run ends at once, as
// interrupted, instead of waiting its 25 waits out.
TEST_P(StopDuringAWait, EndsTheRunWithinTwoSeconds)
{
    if (UnderWine() && GetParam().signal == SIGINT)
        GTEST_SKIP() << kWineRefusesCtrlBreak;
    if (!kTerminationHeard && GetParam().signal == SIGTERM)
        GTEST_SKIP() << kTerminationUnheardReason;
    RunningStandin standIn;
    ChildProcess saving(SORVANE_CLI_PATH,
                        {"--download", Utf8OfPath(m_folder), "--retry-wait", "5000", AlbumAddress("Bthirdneveranswer")},
                        CliEnvironment(standIn.ProxyAddress()), ErrorStream::Pipe);
    const std::string page = "/music/top100/musicdownload?id=Sneveranswersong3";
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (standIn.RequestCounts().count(page) == 0 && std::chrono::steady_clock::now() < giveUp)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    ASSERT_EQ(standIn.RequestCounts().count(page), 1u);
    const auto signalled = std::chrono::steady_clock::now();
    EXPECT_EQ(saving.Stop(GetParam().signal), 130);
    EXPECT_LT(std::chrono::steady_clock::now() - signalled, std::chrono::seconds(2));
    EXPECT_EQ(standIn.RequestCounts().at(page), 1);
}

INSTANTIATE_TEST_SUITE_P(Download, StopDuringAWait,
                         testing::Values(StopCase{"CtrlC", SIGINT}, StopCase{"Terminate", SIGTERM}), CaseName());

enum class Silent { AlbumPage, SongPage };

struct PageStopCase {
    const char* name;
    Silent silent;  // the page the server never answers
    int signal;
};

const PageStopCase kPageStopCases[] = {
    {"AlbumPageCtrlC", Silent::AlbumPage, SIGINT},
    {"AlbumPageTerminate", Silent::AlbumPage, SIGTERM},
    {"SongPageCtrlC", Silent::SongPage, SIGINT},
};

class StopDuringAPageFetch : public Download, public testing::WithParamInterface<PageStopCase> {};

// Ctrl-C or SIGTERM while the album's or a song's page is fetched from a server that never
// answers it: the run ends as a stop inside a file or a wait does, reporting nothing.
TEST_P(StopDuringAPageFetch, EndsTheRunAsInterrupted)
{
    const PageStopCase& c = GetParam();
    if (UnderWine() && c.signal == SIGINT)
        GTEST_SKIP() << kWineRefusesCtrlBreak;
    if (!kTerminationHeard && c.signal == SIGTERM)
        GTEST_SKIP() << kTerminationUnheardReason;
    std::vector<CannedReply> script;
    if (c.silent == Silent::SongPage) {
        const RunningStandin standIn;
        script.push_back(CannedReply::Page(HttpGet(standIn.Port(), AlbumAddress("Bdownloadsmall001")).body));
    }
    script.push_back({"", true});
    // The server stands in as the proxy for every address.
    LoopbackServer server(script);
    ChildProcess saving(SORVANE_CLI_PATH, {"--download", Utf8OfPath(m_folder), AlbumAddress("Bdownloadsmall001")},
                        CliEnvironment("http://" + server.Authority()), ErrorStream::Pipe);
    // Bounded, so that a fault fails the test rather than hanging it.
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (server.Requests().size() < script.size() && std::chrono::steady_clock::now() < giveUp)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    ASSERT_EQ(server.Requests().size(), script.size());
    saving.Stop(c.signal);
    const Finished stopped = saving.Finish();
    EXPECT_EQ(stopped.status, 130) << stopped.err;
    EXPECT_NE(stopped.err.find(Localized("run the same command again to resume", "再次运行同一命令即可继续")),
              std::string::npos)
        << stopped.err;
    EXPECT_EQ(stopped.out, "");
    EXPECT_EQ(server.Requests().size(), script.size()) << "nothing more is fetched once stopped";
}

INSTANTIATE_TEST_SUITE_P(Download, StopDuringAPageFetch, testing::ValuesIn(kPageStopCases), CaseName());

// The download archive and the playlist beside the files.

// The keys of an archive's lines, each line checked to be whole: one this program wrote, or one of
// the lines `kept` that stood in the file before.
std::multiset<std::string> ArchivedKeys(const fs::path& archive, const std::set<std::string>& kept = {})
{
    std::multiset<std::string> keys;
    for (const std::string& line : Lines(FileBytes(archive))) {
        if (kept.contains(line))
            continue;
        const auto key = download::ArchivedKey(line);
        EXPECT_TRUE(key) << "a line not whole: " << line;
        if (key)
            keys.emplace(*key);
    }
    return keys;
}

// The requests for song pages and files among the stand-in's counts: everything but album pages.
std::map<std::string, int> SongRequests(const RunningStandin& standIn)
{
    std::map<std::string, int> asked = standIn.RequestCounts();
    std::erase_if(asked, [](const auto& request) { return request.first.starts_with("/music/album?"); });
    return asked;
}

class Archive : public Download {
protected:
    fs::path ArchiveFile() const { return fs::path(m_folder) += "-archive.txt"; }
    void TearDown() override
    {
        fs::remove(ArchiveFile());
        Download::TearDown();
    }
};

struct RerunCase {
    const char* name;
    std::string album;
    int songs;
};

const RerunCase kReruns[] = {
    {"SmallFiles", "Bdownloadsmall001", 6},
    // Ids holding a line break, "#", "&", "/", "%", Chinese characters, "?" and a blank.
    {"HostileIds", "Bhostilesongids01", 7},
};

class ArchiveRerun : public Archive, public testing::WithParamInterface<RerunCase> {};

// The user moved the saved album away: the same command again asks for none of its songs, neither
// page nor file, counts them as saved, and leaves the lines it does not know as they were.
TEST_P(ArchiveRerun, AsksForNoArchivedSong)
{
    const RerunCase& c = GetParam();
    const std::string others = "youtube dQw4w9WgXcQ\r\n\n# a note\nsorvane\n";
    std::ofstream(ArchiveFile(), std::ios::binary) << others;
    RunningStandin standIn;
    const std::vector<std::string> args{"--download-archive", Utf8OfPath(ArchiveFile()), "--jobs", "3",
                                        AlbumAddress(c.album)};
    const Finished first = Run(standIn, args);
    ASSERT_EQ(first.status, 0) << first.err;
    const auto saved = nlohmann::json::parse(first.out);
    ASSERT_EQ(saved["songs"].size(), static_cast<std::size_t>(c.songs));
    EXPECT_FALSE(saved.contains("archived"));
    EXPECT_TRUE(FileBytes(ArchiveFile()).starts_with(others));
    EXPECT_EQ(ArchivedKeys(ArchiveFile(), {"youtube dQw4w9WgXcQ\r", "", "# a note", "sorvane"}).size(),
              static_cast<std::size_t>(c.songs));
    fs::remove_all(m_folder);
    standIn.ResetCounts();

    const Finished rerun = Run(standIn, args);
    ASSERT_EQ(rerun.status, 0) << rerun.err;
    const auto document = nlohmann::json::parse(rerun.out);
    EXPECT_TRUE(document["songs"].empty());
    EXPECT_TRUE(document["failed"].empty());
    EXPECT_TRUE(document["notSaved"].empty());
    std::vector<int> all(c.songs);
    std::iota(all.begin(), all.end(), 1);
    EXPECT_EQ(document["archived"].get<std::vector<int>>(), all);
    EXPECT_EQ(SongRequests(standIn), (std::map<std::string, int>{}));
    EXPECT_EQ(ArchivedKeys(ArchiveFile(), {"youtube dQw4w9WgXcQ\r", "", "# a note", "sorvane"}).size(),
              static_cast<std::size_t>(c.songs))
        << "a song recorded twice";
    EXPECT_FALSE(fs::exists(m_folder)) << "a folder made for no song saved";
}

INSTANTIATE_TEST_SUITE_P(Download, ArchiveRerun, testing::ValuesIn(kReruns), CaseName());

// On a terminal the progress line counts the archived songs as saved; the report lists the songs
// fetched and stderr names the others.
TEST_F(Archive, ProgressAndReportOfARerunAfterTwoSongsWentAway)
{
    if (!kTerminalsAvailable)
        GTEST_SKIP() << kNoTerminalReason;
    RunningStandin standIn;
    const std::vector<std::string> args{"--download", Utf8OfPath(m_folder), "--download-archive", Utf8OfPath(ArchiveFile()),
                                        AlbumAddress("Bdownloadsmall001")};
    ASSERT_EQ(RunProgram(SORVANE_CLI_PATH, args, CliEnvironment(standIn.ProxyAddress())).status, 0);
    // Songs 2 and 5 are taken out of the archive, and every file goes.
    std::string kept;
    for (const std::string& line : Lines(FileBytes(ArchiveFile()))) {
        if (!line.ends_with("002") && !line.ends_with("005"))
            kept += line + "\n";
    }
    std::ofstream(ArchiveFile(), std::ios::trunc) << kept;
    fs::remove_all(m_folder);
    standIn.ResetCounts();

    const Finished rerun =
        RunProgram(SORVANE_CLI_PATH, args, CliEnvironment(standIn.ProxyAddress()), ErrorStream::Terminal);
    ASSERT_EQ(rerun.status, 0) << rerun.err;
    EXPECT_NE(rerun.err.find(Localized("saved 6/6 (4 archived)", "已保存 6/6（4 首已存档）")), std::string::npos)
        << rerun.err;
    EXPECT_NE(rerun.err.find(Localized("4 of 6 songs are in the download archive, not fetched again: 1, 3, 4, 6",
                                       "6 首歌中有 4 首在下载存档里，没有再次下载：1, 3, 4, 6")),
              std::string::npos)
        << rerun.err;
    EXPECT_NE(rerun.out.find("2. 小文件002\nhttp://"), std::string::npos) << rerun.out;
    EXPECT_EQ(rerun.out.find("1. 小文件001"), std::string::npos) << rerun.out;
    EXPECT_EQ(NamesIn(m_folder), (std::vector<std::string>{"2. 小文件002.mp3", "5. 小文件005.mp3"}));
    EXPECT_EQ(SongRequests(standIn).size(), 4u);  // two pages and two files
}

// Ctrl-C halfway: the archive holds exactly the songs whose files got their final names. The
// same command again fetches the others, and no song is recorded twice.
TEST_F(Archive, InterruptedRunArchivesExactlyTheSongsSaved)
{
    if (UnderWine())
        GTEST_SKIP() << kWineRefusesCtrlBreak;
    RunningStandin standIn({"--rate", "200000"});  // about six seconds for the album
    const std::vector<std::string> args{"--download",
                                        Utf8OfPath(m_folder),
                                        "--download-archive",
                                        Utf8OfPath(ArchiveFile()),
                                        "--jobs",
                                        "2",
                                        AlbumAddress("Bdownloadsmall001")};
    ChildProcess interrupted(SORVANE_CLI_PATH, args, CliEnvironment(standIn.ProxyAddress()), ErrorStream::Pipe);
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    const auto finalNames = [this] {
        std::set<int> numbers;
        std::error_code ignored;
        if (!fs::exists(m_folder, ignored))
            return numbers;
        for (const std::string& name : NamesIn(m_folder)) {
            if (!name.ends_with(".part"))
                numbers.insert(std::stoi(name));
        }
        return numbers;
    };
    while (finalNames().size() < 2 && std::chrono::steady_clock::now() < giveUp)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    interrupted.Stop(SIGINT);
    ASSERT_EQ(interrupted.Finish().status, 130);
    const std::set<int> saved = finalNames();
    ASSERT_GE(saved.size(), 2u);
    ASSERT_LT(saved.size(), 6u) << "the run ended before it was interrupted";
    EXPECT_EQ(ArchivedKeys(ArchiveFile()).size(), saved.size());

    std::vector<std::string> rerunArgs(args.begin() + 2, args.end());
    rerunArgs.insert(rerunArgs.begin(), "--write-playlist");
    const Finished rerun = Run(standIn, rerunArgs, SORVANE_CLI_PATH);
    ASSERT_EQ(rerun.status, 0) << rerun.err;
    const auto document = nlohmann::json::parse(rerun.out);
    const std::vector<int> archived = document["archived"].get<std::vector<int>>();
    EXPECT_EQ(std::set<int>(archived.begin(), archived.end()), saved);
    EXPECT_EQ(document["songs"].size() + archived.size(), 6u);
    ExpectSavedAsServed(document);
    const std::multiset<std::string> keys = ArchivedKeys(ArchiveFile());
    EXPECT_EQ(keys.size(), 6u);
    EXPECT_EQ(std::set<std::string>(keys.begin(), keys.end()).size(), 6u);
    // The archived songs' files are still there under their numbers: the playlist has all six.
    const std::vector<fs::path> entries = PlaylistEntries(m_folder / PathOfUtf8("小文件.m3u8"));
    ASSERT_EQ(entries.size(), 6u);
    for (std::size_t i = 0; i < entries.size(); ++i)
        EXPECT_EQ(entries[i], m_folder / PathOfUtf8(std::to_string(i + 1) + ". 小文件00" + std::to_string(i + 1) + ".mp3"));
}

// Two runs at once, on two albums, share one archive: every line of it is whole, each song once.
TEST_F(Archive, TwoRunsAtOnceLeaveOnlyWholeLines)
{
    RunningStandin standIn;
    const auto start = [&](const std::string& album) {
        return std::vector<std::string>{
            "--download", Utf8OfPath(m_folder / PathOfUtf8(album)), "--download-archive", Utf8OfPath(ArchiveFile()), "--jobs",
            "4",          AlbumAddress(album)};
    };
    ChildProcess small(SORVANE_CLI_PATH, start("Bdownloadsmall001"), CliEnvironment(standIn.ProxyAddress()),
                       ErrorStream::Pipe);
    ChildProcess hostile(SORVANE_CLI_PATH, start("Bhostilesongids01"), CliEnvironment(standIn.ProxyAddress()),
                         ErrorStream::Pipe);
    EXPECT_EQ(small.Finish().status, 0);
    EXPECT_EQ(hostile.Finish().status, 0);
    const std::multiset<std::string> keys = ArchivedKeys(ArchiveFile());
    EXPECT_EQ(keys.size(), 13u);
    EXPECT_EQ(std::set<std::string>(keys.begin(), keys.end()).size(), 13u);
    EXPECT_EQ(keys.count(download::ArchiveKey(u"S夜曲id000000000006")), 1u);
}

// The same command twice at once into one folder, each run two songs at a time and held back so
// that they overlap: each song is written by one run alone, whose file is the server's byte for
// byte, and the other leaves it to it with a note (or finds it saved); the archive names each
// song, and no .part is left.
TEST_F(Archive, TwoRunsIntoOneFolderWriteEachFileOnce)
{
    RunningStandin standIn;
    const std::vector<std::string> args{"--download",   Utf8OfPath(m_folder), "--download-archive",
                                        Utf8OfPath(ArchiveFile()), "--format", "json", "--jobs", "2", "--limit-rate",
                                        "256K",         AlbumAddress("Bdownloadsmall001")};
    ChildProcess first(SORVANE_CLI_PATH, args, CliEnvironment(standIn.ProxyAddress()), ErrorStream::Pipe);
    ChildProcess second(SORVANE_CLI_PATH, args, CliEnvironment(standIn.ProxyAddress()), ErrorStream::Pipe);
    std::set<int> saved;  // song numbers, by either run
    int leftToTheOther = 0;
    for (ChildProcess* run : {&first, &second}) {
        const Finished finished = run->Finish();
        const auto document = nlohmann::json::parse(finished.out);
        ExpectSavedAsServed(document);
        for (const auto& song : document["songs"])
            saved.insert(song["number"].get<int>());
        for (const auto& song : document["notSaved"]) {
            EXPECT_EQ(song["reason"], Localized("another run is saving this file at the same time; run again once "
                                                "it has ended",
                                                "另一次运行正在同时保存这个文件；等它结束后再运行一次"));
            ++leftToTheOther;
        }
        EXPECT_EQ(finished.status, document["notSaved"].empty() ? 0 : 3) << finished.err;
    }
    EXPECT_EQ(saved, (std::set<int>{1, 2, 3, 4, 5, 6}));
    EXPECT_GT(leftToTheOther, 0) << "the runs did not overlap";
    EXPECT_EQ(NamesIn(m_folder).size(), 6u);
    const std::multiset<std::string> keys = ArchivedKeys(ArchiveFile());
    EXPECT_EQ(std::set<std::string>(keys.begin(), keys.end()).size(), 6u);
}

// The playlist beside the files: named by the album's title, which it gives after its head, every
// entry a file that is there, in the album's order, and no temporary file left. With several
// albums, one in each album's folder.
TEST_F(Download, PlaylistBesideTheFilesPointsAtEachSavedFileInOrder)
{
    RunningStandin standIn;
    const std::vector<std::string> albums{"Bdownloadsmall001", "Bfilelongnames001"};
    const std::vector<std::string> titles{"小文件", "很长的歌名"};  // the catalogue's
    for (const bool several : {false, true}) {
        SCOPED_TRACE(several ? "several albums" : "one album");
        std::vector<std::string> args{"--write-playlist", AlbumAddress(albums[0])};
        if (several)
            args.push_back(AlbumAddress(albums[1]));
        const Finished run = Run(standIn, args);
        ASSERT_EQ(run.status, 0) << run.err;
        auto document = nlohmann::json::parse(run.out);
        if (!several)
            document = nlohmann::json::array({document});
        for (std::size_t album = 0; album < document.size(); ++album) {
            const fs::path folder = several ? m_folder / PathOfUtf8(albums[album]) : m_folder;
            const fs::path playlist = folder / PathOfUtf8(titles[album] + ".m3u8");
            std::vector<fs::path> files;
            for (const auto& song : document[album]["songs"])
                files.push_back(PathOfUtf8(song["file"].get<std::string>()));
            EXPECT_EQ(PlaylistEntries(playlist), files);
            for (const fs::path& file : PlaylistEntries(playlist))
                EXPECT_TRUE(fs::is_regular_file(file)) << file;
            for (const std::string& name : NamesIn(folder))
                EXPECT_TRUE(name.ends_with(".mp3") || name == Utf8OfPath(playlist.filename()) ||
                            (several && fs::is_directory(folder / PathOfUtf8(name))))
                    << name;
            EXPECT_TRUE(FileBytes(playlist).starts_with("#EXTM3U\n#PLAYLIST:" + titles[album] + "\n#EXTINF:-1,1. "))
                << FileBytes(playlist);
        }
        fs::remove_all(m_folder);
    }
}

struct TakenPlaylistCase {
    const char* name;
    fs::file_type taken;  // what stands under the playlist's name: a folder or a FIFO
    std::string english;  // why the playlist was not written
    std::string chinese;
};

const TakenPlaylistCase kTakenPlaylists[] = {
    {"Folder", fs::file_type::directory, "小文件.m3u8 is a folder, not a file", "小文件.m3u8 是文件夹，不是文件"},
    {"Fifo", fs::file_type::fifo, "小文件.m3u8 is not a regular file", "小文件.m3u8 不是普通文件"},
};

class TakenPlaylistNames : public Download, public testing::WithParamInterface<TakenPlaylistCase> {};

// A playlist whose name something else holds is a note alone: that thing is left as it was, and the
// songs, their output and the status are what they would be without --write-playlist.
TEST_P(TakenPlaylistNames, AreANoteAndTheRunGoesOn)
{
    const TakenPlaylistCase& c = GetParam();
    const fs::path playlist = m_folder / PathOfUtf8("小文件.m3u8");
    fs::create_directories(m_folder);
    if (c.taken == fs::file_type::fifo) {
        if (!MakeFifo(playlist))
            GTEST_SKIP() << "Windows has no FIFOs";
    } else
        fs::create_directory(playlist);
    RunningStandin standIn;
    const Finished run = Run(standIn, {"--write-playlist", AlbumAddress("Bdownloadsmall001")});
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.err, "sorvane-cli: " +
                           Localized("the playlist was not written: " + c.english, "播放列表没有写入：" + c.chinese) +
                           "\n");
    const auto document = nlohmann::json::parse(run.out);
    EXPECT_EQ(document["songs"].size(), 6u);
    ExpectSavedAsServed(document);
    EXPECT_EQ(fs::symlink_status(playlist).type(), c.taken);
    if (c.taken == fs::file_type::directory) {
        EXPECT_TRUE(fs::is_empty(playlist));
    }
    EXPECT_EQ(NamesIn(m_folder).size(), 7u) << "a temporary file was left";
}

INSTANTIATE_TEST_SUITE_P(Download, TakenPlaylistNames, testing::ValuesIn(kTakenPlaylists), CaseName());

struct OddAlbumFolderCase {
    const char* name;
    fs::file_type odd;  // what stands where the album's folder is made
    std::string english;  // what the name is, after "the album's folder FOLDER "
    std::string chinese;
};

const OddAlbumFolderCase kOddAlbumFolders[] = {
    {"LinkToAFolder", fs::file_type::symlink, "is a symbolic link, which is never followed", "是符号链接，不会跟随它"},
    {"File", fs::file_type::regular, "is a file, not a folder", "是文件，不是文件夹"},
    {"Fifo", fs::file_type::fifo, "is not a folder", "不是文件夹"},
};

class OddAlbumFolders : public Download, public testing::WithParamInterface<OddAlbumFolderCase> {};

// The middle album's folder is a name someone else made: that album fails saying what the name
// is, nothing goes through it, and the albums around it are saved.
TEST_P(OddAlbumFolders, FailThatAlbumAloneSayingWhatTheNameIs)
{
    const OddAlbumFolderCase& c = GetParam();
    const std::vector<std::string> albums{"Bverifythenanswer", "Bdownloadsmall001", "Bfilelongnames001"};
    const fs::path odd = m_folder / PathOfUtf8(albums[1]);
    fs::create_directories(m_folder / "elsewhere");
    if (c.odd == fs::file_type::symlink) {
        std::error_code error;
        fs::create_directory_symlink("elsewhere", odd, error);
        if (error)
            GTEST_SKIP() << "no symbolic link could be made here: " << error.message();
    } else if (c.odd == fs::file_type::fifo) {
        if (!MakeFifo(odd))
            GTEST_SKIP() << "Windows has no FIFOs";
    } else
        std::ofstream(odd) << "x";
    RunningStandin standIn;
    const Finished run = Run(standIn, {AlbumAddress(albums[0]), AlbumAddress(albums[1]), AlbumAddress(albums[2])});
    EXPECT_EQ(run.status, 1);
    const std::string address = AlbumAddress(albums[1]);
    EXPECT_EQ(run.err, "sorvane-cli: " +
                           Localized("album 2 of 3 failed: " + address + ": the album's folder " + Utf8OfPath(odd) + " " +
                                         c.english,
                                     "第 2 张专辑（共 3 张）失败：" + address + "：专辑文件夹 " + Utf8OfPath(odd) + " " +
                                         c.chinese) +
                           "\n");
    const auto document = nlohmann::json::parse(run.out);
    ASSERT_EQ(document.size(), 3u);
    for (const std::size_t saved : {0u, 2u}) {
        EXPECT_FALSE(document[saved]["songs"].empty()) << albums[saved];
        for (const auto& song : document[saved]["songs"])
            EXPECT_TRUE(fs::is_regular_file(PathOfUtf8(song["file"].get<std::string>()))) << song["file"];
    }
    EXPECT_TRUE(document[1]["error"].is_string()) << document[1];
    EXPECT_EQ(fs::symlink_status(odd).type(), c.odd);
    EXPECT_TRUE(fs::is_empty(m_folder / "elsewhere"));
}

INSTANTIATE_TEST_SUITE_P(Download, OddAlbumFolders, testing::ValuesIn(kOddAlbumFolders), CaseName());

// A download folder the system will not make ends the run at the first album, since no album
// could be saved; the note counts every album given, not those run.
TEST_F(Download, FolderThatCannotBeMadeEndsTheRunCountingEveryAlbum)
{
    if (!HasPosixFiles())
        GTEST_SKIP() << "no /proc here, below which no folder can be made";
    RunningStandin standIn;
    const std::string folder = "/proc/sorvane-saving-test";
    const std::string first = AlbumAddress("Bdownloadsmall001");
    const Finished run = RunProgram(SORVANE_CLI_PATH,
                                    {"-d", folder, "-f", "json", first, AlbumAddress("Bverifythenanswer"),
                                     AlbumAddress("Bfilelongnames001")},
                                    CliEnvironment(standIn.ProxyAddress()));
    EXPECT_EQ(run.status, 1);
    EXPECT_TRUE(run.err.starts_with(
        "sorvane-cli: " + Localized("album 1 of 3 failed: " + first + ": The folder cannot be made. (" + folder + ": ",
                                    "第 1 张专辑（共 3 张）失败：" + first + "：无法创建文件夹。（" + folder + ": ")))
        << run.err;
    EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
    EXPECT_EQ(standIn.RequestCounts().count("/music/album?id=Bverifythenanswer"), 0u) << "the second album started";
}

// An album that saves no song leaves no folder behind: one whose page failed, alone (the folder
// given is its folder) or among others.
TEST_F(Download, AlbumThatSavesNothingLeavesNoFolder)
{
    RunningStandin standIn;
    const Finished alone = Run(standIn, {AlbumAddress("Balbumserveserror")});
    EXPECT_EQ(alone.status, 4);
    EXPECT_FALSE(fs::exists(m_folder));
    const Finished among = Run(standIn, {AlbumAddress("Bdownloadsmall001"), AlbumAddress("Balbumwithnosongs")});
    EXPECT_EQ(among.status, 4);
    EXPECT_EQ(NamesIn(m_folder), std::vector<std::string>{"Bdownloadsmall001"});
}

}  // namespace
