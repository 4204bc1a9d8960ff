// Runs the real sorvane-cli through the real sorvane-standin, as a user would with http_proxy set.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "sorvane/BuildSettings.h"
#include "tests/cli/AlbumAddress.h"
#include "tests/cli/RunLocale.h"
#include "tests/download/SystemFiles.h"
#include "tests/support/CaseName.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/Fixtures.h"
#include "tests/support/LoopbackSocket.h"
#include "tests/support/ProxyEnvironment.h"
#include "tests/support/RunningStandin.h"
#include "tests/support/TempPath.h"
#include "tests/support/TextLines.h"
#include "tests/support/ThisSystem.h"
#include "tests/support/TmpfsMount.h"
#include "text/Utf8.h"
#include "text/Utf8Path.h"

namespace {

using clitest::AlbumAddress;
using clitest::CliEnvironment;
using clitest::Localized;

// A saved expected output from cli/fixtures.
std::string Fixture(const std::string& name)
{
    return LoadFixture("cli/fixtures/" + name);
}

// The direct links of a report: the lines that stand alone as a link.
std::vector<std::string> ReportLinks(const std::string& report)
{
    std::vector<std::string> links;
    for (const std::string& line : Lines(report)) {
        if (line.starts_with("http://"))
            links.push_back(line);
    }
    return links;
}

// The progress line's note of the attempt that comes next.
std::string AttemptNote(int attempt)
{
    const std::string counts = std::to_string(attempt) + "/26";
    return Localized("(attempt " + counts + ")", "（第 " + counts + " 次尝试）");
}

Finished RunCliThrough(const std::string& proxy, const std::vector<std::string>& args,
                       ErrorStream errorStream = ErrorStream::Pipe)
{
    // The only variable the command sees: every request goes to the loopback proxy.
    return RunProgram(SORVANE_CLI_PATH, args, CliEnvironment(proxy), errorStream);
}

class EndToEnd : public testing::Test {
protected:
    Finished RunCli(const std::vector<std::string>& args, ErrorStream errorStream = ErrorStream::Pipe)
    {
        return RunCliThrough(m_standIn.ProxyAddress(), args, errorStream);
    }

    RunningStandin m_standIn;
};

struct OutputCase {
    const char* name;
    std::vector<std::string> args;
    int status;
    std::string outFixture;  // "": nothing on standard output
    std::string errFixture;  // "": nothing on standard error
};

const OutputCase kOutputs[] = {
    {"DefaultAlbumReport", {}, 0, "default-album.report.txt", ""},
    {"DefaultAlbumJson", {"--format", "json"}, 0, "default-album.json", ""},
    {"PartialFailureReport", {AlbumAddress("Bthirdneveranswer")}, 3, "third-song-never-answers.report.txt", ""},
    {"PartialFailureLinks",
     {"--format", "links", AlbumAddress("Bthirdneveranswer")},
     3,
     "third-song-never-answers.links.txt",
     Localized("third-song-never-answers.links-note.txt", "third-song-never-answers.links-note.zh_CN.txt")},
    {"EmptyAlbumBody", {AlbumAddress("Balbumbodyisempty")}, 4, "not-an-address.txt", ""},
    {"AlbumWithoutSongs", {AlbumAddress("Balbumwithnosongs")}, 4, "not-an-album.txt", ""},
    {"AlbumErrorStatusWithoutSongs",
     {AlbumAddress("Balbumserveserror")},
     4,
     "not-an-album.txt",
     Localized("album-serves-error.note.txt", "album-serves-error.note.zh_CN.txt")},
    {"AlbumWithoutSongsAsAria2", {"--format", "aria2", AlbumAddress("Balbumwithnosongs")}, 4, "", "not-an-album.txt"},
    {"QuietChangesNothingOffATerminal", {"--quiet"}, 0, "default-album.report.txt", ""},
};

class Outputs : public EndToEnd, public testing::WithParamInterface<OutputCase> {};

TEST_P(Outputs, MatchTheSavedOutputs)
{
    const OutputCase& c = GetParam();
    const Finished run = RunCli(c.args);
    EXPECT_EQ(run.status, c.status);
    EXPECT_EQ(run.out, c.outFixture.empty() ? "" : Fixture(c.outFixture));
    EXPECT_EQ(run.err, c.errFixture.empty() ? "" : Fixture(c.errFixture));
}

INSTANTIATE_TEST_SUITE_P(EndToEnd, Outputs, testing::ValuesIn(kOutputs), CaseName());

struct CountCase {
    const char* name;
    const char* album;
    int status;
    const char* address;
    int requests;
};

const CountCase kCounts[] = {
    {"AnswersOnTheTwentySixthRequest", "Bverifythenanswer", 0, "/music/top100/musicdownload?id=Sasks25thenanswer", 26},
    {"NeverAnswersAfterTwentySixRequests", "Bthirdneveranswer", 3, "/music/top100/musicdownload?id=Sneveranswersong3",
     26},
    // 26 attempts; the first of them goes out on the connection song 1 left open, and libcurl sends
    // a request once more on a new connection when a kept-alive one closes without a byte, as it
    // must for a server that closed an idle connection just as the request went out.
    {"ClosedWithoutAnswerTwentySixTimes", "Bconnectionclosed", 3, "/music/top100/musicdownload?id=Sconnectionclosed",
     27},
    {"AnsweringSongAskedOnce", "Bverifythenanswer", 0, "/music/top100/musicdownload?id=Sverifyalbumsong3", 1},
    {"AlbumPageAskedOnce", "B65d782a644a84a7e", 0, "/music/album?id=B65d782a644a84a7e", 1},
};

class RequestCounts : public EndToEnd, public testing::WithParamInterface<CountCase> {};

TEST_P(RequestCounts, AsTheStandInCountedThem)
{
    const CountCase& c = GetParam();
    EXPECT_EQ(RunCli({AlbumAddress(c.album)}).status, c.status);
    EXPECT_EQ(m_standIn.RequestCounts()[c.address], c.requests);
}

INSTANTIATE_TEST_SUITE_P(EndToEnd, RequestCounts, testing::ValuesIn(kCounts), CaseName());

// Every request of a job goes out on connections kept alive: one for a job that asks one page
// after another, at most one a worker with --jobs, whatever the number of requests. A song page
// asked for 26 times costs no connection of its own.
struct ConnectionCase {
    const char* name;
    const char* album;
    int jobs;
    int mostConnections;
};

const ConnectionCase kConnections[] = {
    {"ThirtySongsOneAfterAnother", "Bbenchmark030song", 1, 1},
    {"ThirtySongsEightAtATime", "Bbenchmark030song", 8, 8},
    {"VerificationPagesOneAfterAnother", "Bverifythenanswer", 1, 1},
};

class Connections : public EndToEnd, public testing::WithParamInterface<ConnectionCase> {};

TEST_P(Connections, AreKeptAliveForTheWholeJob)
{
    const ConnectionCase& c = GetParam();
    m_standIn.ResetCounts();
    ASSERT_EQ(RunCli({"--jobs", std::to_string(c.jobs), AlbumAddress(c.album)}).status, 0);
    const int connections = m_standIn.ConnectionsAccepted();
    EXPECT_GE(connections, 1);
    EXPECT_LE(connections, c.mostConnections);
}

INSTANTIATE_TEST_SUITE_P(EndToEnd, Connections, testing::ValuesIn(kConnections), CaseName());

TEST_F(EndToEnd, SongThatAnswersLateIsInTheReport)
{
    const Finished run = RunCli({AlbumAddress("Bverifythenanswer")});
    EXPECT_NE(run.out.find("\n2. 耐心等待\nhttp://file1.top100.cn/verify/song2.mp3\n"), std::string::npos) << run.out;
}

TEST_F(EndToEnd, LinksAreTheReportsLinks)
{
    const Finished run = RunCli({"--format", "links"});
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(Lines(run.out), ReportLinks(Fixture("default-album.report.txt")));
    EXPECT_EQ(run.err, "");
}

// An address pasted with a line break, or with a tab inside it, reaches the service as a browser
// would send it.
TEST_F(EndToEnd, PastedAddressIsReadAsABrowserReadsIt)
{
    std::string pasted = AlbumAddress("B65d782a644a84a7e") + "\r\n";
    pasted.insert(pasted.find("album?") + 2, "\t");
    const Finished run = RunCli({"--format", "links", pasted});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(Lines(run.out), ReportLinks(Fixture("default-album.report.txt")));
}

TEST_F(EndToEnd, Aria2FileReadsBackAsLinksAndNames)
{
    const Finished run = RunCli({"--format", "aria2"});
    ASSERT_EQ(run.status, 0);
    // aria2's input file: a line with the link, then option lines that begin with white space.
    std::vector<std::string> links;
    std::vector<std::string> names;
    for (const std::string& line : Lines(run.out)) {
        if (line.starts_with("  out="))
            names.push_back(line.substr(6));
        else
            links.push_back(line);
    }
    EXPECT_EQ(links, ReportLinks(Fixture("default-album.report.txt")));
    const std::vector<std::string> expectedNames{
        "01. 晨光.mp3",     "02. 海边的风.mp3", "03. Let's 一起走.mp3", "04. 雨 & 晴.mp3",
        "05. 夜航.mp3",     "06. 远方来信.MP3", "07. 月光下的小城.mp3", "08. 星河.mp3",
        "09. 第一场雪.mp3", "10. 回家的路.mp3", "11. 再见夏天.mp3",
    };
    EXPECT_EQ(names, expectedNames);
}

TEST_F(EndToEnd, ProgressOnATerminal)
{
    if (!kTerminalsAvailable)
        GTEST_SKIP() << kNoTerminalReason;
    const Finished run = RunCli({"--format", "links", AlbumAddress("Bthirdneveranswer")}, ErrorStream::Terminal);
    EXPECT_EQ(run.status, 3);
    EXPECT_EQ(run.out, Fixture("third-song-never-answers.links.txt"));
    // Song 3 is tried 26 times; from its second attempt on the line tells which attempt is next.
    std::string thirdSong = "\r[3/5] \r[3/5] " + AttemptNote(2);
    for (int attempt = 3; attempt <= 26; ++attempt)
        thirdSong += "\r[3/5] " + AttemptNote(attempt) + "\x1B[K";
    thirdSong += "\r[3/5] " + Localized("(no link)", "（没有链接）") + "\x1B[K\r\n";
    EXPECT_EQ(run.err, Localized("Getting the links, please wait.", "地址提取中，请稍候。") +
                           "\r\n"
                           "\r[1/5] \r[1/5] 第一首\r\n"
                       "\r[2/5] \r[2/5] 第二首\r\n" +
                           thirdSong +
                           "\r[4/5] \r[4/5] 第四首\r\n"
                           "\r[5/5] \r[5/5] 第五首\r\n"
                           "sorvane-cli: " +
                           Localized("1 of 5 songs have no link: 3", "5 首歌中有 1 首没有链接：3") + "\r\n");
}

TEST_F(EndToEnd, RetryWaitShowsTheAttemptOnATerminal)
{
    if (!kTerminalsAvailable)
        GTEST_SKIP() << kNoTerminalReason;
    // Song 2 asks for the code 25 times and answers on its 26th request: 25 waits of 40 ms.
    const auto started = std::chrono::steady_clock::now();
    const Finished run =
        RunCli({"--retry-wait", "40", "--format", "links", AlbumAddress("Bverifythenanswer")}, ErrorStream::Terminal);
    const auto took = std::chrono::steady_clock::now() - started;
    EXPECT_EQ(run.status, 0);
    EXPECT_GE(took, 25 * std::chrono::milliseconds(40));
    EXPECT_NE(
        run.err.find("\r[1/4] 清晨\r\n\r[2/4] \r[2/4] " + AttemptNote(2) + "\r[2/4] " + AttemptNote(3) + "\x1B[K"),
        std::string::npos)
        << run.err;
    EXPECT_NE(run.err.find("\r[2/4] " + AttemptNote(26) + "\x1B[K\r[2/4] 耐心等待\x1B[K\r\n"), std::string::npos)
        << run.err;
}

TEST_F(EndToEnd, JobsShowFinishedSongsOnATerminal)
{
    if (!kTerminalsAvailable)
        GTEST_SKIP() << kNoTerminalReason;
    const Finished run = RunCli({"--jobs", "8", "--format", "links"}, ErrorStream::Terminal);
    EXPECT_EQ(run.status, 0);
    // Songs finish in any order; the counters of the finished lines go 1 to 11 all the same.
    std::vector<std::string> counters;
    for (const std::string& line : Lines(run.err)) {
        const auto finished = line.rfind("\r[");
        if (finished != std::string::npos && line.find("] ", finished) + 2 < line.size() - 1)
            counters.push_back(line.substr(finished + 1, line.find(']', finished) - finished));
    }
    std::vector<std::string> expected;
    for (int songs = 1; songs <= 11; ++songs)
        expected.push_back("[" + std::to_string(songs) + "/11]");
    EXPECT_EQ(counters, expected) << run.err;
}

// Every scenario album, in every format, resolved one song at a time and eight at a time: the
// same bytes on both streams and the same exit status. A case for each album and format, so that
// CTest runs them side by side, each with its own stand-in.
class SameWhateverTheJobs : public EndToEnd,
                            public testing::WithParamInterface<std::tuple<const char*, const char*>> {};

TEST_P(SameWhateverTheJobs, InEveryFormat)
{
    const auto [album, format] = GetParam();
    m_standIn.ResetCounts();
    const Finished one = RunCli({"--format", format, "--jobs", "1", AlbumAddress(album)});
    m_standIn.ResetCounts();
    const Finished eight = RunCli({"--format", format, "--jobs=8", AlbumAddress(album)});
    EXPECT_EQ(eight.status, one.status);
    EXPECT_EQ(eight.out, one.out);
    EXPECT_EQ(eight.err, one.err);
}

INSTANTIATE_TEST_SUITE_P(
    EndToEnd, SameWhateverTheJobs,
    testing::Combine(testing::Values("B65d782a644a84a7e", "Bverifythenanswer", "Bthirdneveranswer", "Bconnectionclosed",
                                     "Bbodycutmidstream", "Balbumbodyisempty", "Balbumserveserror", "Balbumwithnosongs",
                                     "Bfouricons3blocks", "Bslowsongpage2sec", "Bbenchmark030song"),
                     testing::Values("report", "links", "aria2", "json")),
    [](const auto& run) { return std::string(std::get<0>(run.param)) + "_" + std::get<1>(run.param); });

TEST_F(EndToEnd, QuietOnATerminal)
{
    if (!kTerminalsAvailable)
        GTEST_SKIP() << kNoTerminalReason;
    const Finished run = RunCli({"--quiet"}, ErrorStream::Terminal);
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.out, Fixture("default-album.report.txt"));
    EXPECT_EQ(run.err, "");
}

TEST_F(EndToEnd, BodyCutWhileReadEndsTheJob)
{
    const Finished run = RunCli({AlbumAddress("Bbodycutmidstream")});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.out, "");
    // One line: the prefix, then the internet layer's own text.
    EXPECT_TRUE(run.err.starts_with("sorvane-cli: ")) << run.err;
    EXPECT_GT(run.err.size(), std::string("sorvane-cli: \n").size());
    EXPECT_EQ(run.err.find('\n'), run.err.size() - 1) << run.err;
}

TEST_F(EndToEnd, UsageErrorPrintsNothingOnStandardOutput)
{
    const Finished run = RunCli({"--format", "xml"});
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err, Localized("sorvane-cli: unknown format 'xml'\n"
                                 "Try 'sorvane-cli --help' for more information.\n",
                                 "sorvane-cli: 未知的格式“xml”\n"
                                 "请运行“sorvane-cli --help”了解更多信息。\n"));
}

// The columns a terminal gives `line`: two for each wide character (Chinese characters, Chinese
// punctuation and full-width forms), one for any other.
std::size_t Columns(const std::string& line)
{
    std::size_t columns = 0;
    for (const char16_t c : text::FromUtf8(line)) {
        const bool wide = (c >= 0x1100 && c <= 0x115F) || (c >= 0x2E80 && c <= 0xA4CF) ||
                          (c >= 0xAC00 && c <= 0xD7A3) || (c >= 0xF900 && c <= 0xFAFF) ||
                          (c >= 0xFE30 && c <= 0xFE4F) || (c >= 0xFF00 && c <= 0xFF60) || (c >= 0xFFE0 && c <= 0xFFE6);
        columns += wide ? 2 : 1;
    }
    return columns;
}

TEST(EndToEndWithoutStandIn, HelpIsInTheUsersLanguageWithinEightyColumns)
{
    const Finished run = RunProgram(SORVANE_CLI_PATH, {"--help"}, CliEnvironment("http://127.0.0.1:9"));
    EXPECT_EQ(run.status, 0);
    EXPECT_TRUE(run.out.starts_with(Localized("usage: sorvane-cli [OPTION]... [ADDRESS]...\n"
                                              "Resolves every song of an album page into its name and direct link",
                                              "用法：sorvane-cli [选项]... [地址]...\n"
                                              "把专辑页面上的每首歌解析为歌名和直接链接")))
        << run.out;
    for (const std::string& line : Lines(run.out))
        EXPECT_LE(Columns(line), 80u) << line;
    // The options keep their names and their placeholders in every language.
    for (const char* option : {"  -f, --format FORMAT  ", "      --format json    ", "  -d, --download DIR   ",
                               "      --max-filesize SIZE  ", "  -V, --version        "})
        EXPECT_NE(run.out.find(option), std::string::npos) << option;
    EXPECT_EQ(run.err, "");
}

// The report keeps the window's message; standard error says why, with the layer's detail.
TEST(EndToEndWithoutStandIn, ClosedProxyPortGivesTheAddressMessageAndWhy)
{
    const LoopbackSocket closed = BindLoopback();
    const Finished run = RunCliThrough(LoopbackProxy(closed.port), {});
    EXPECT_EQ(run.status, 4);
    EXPECT_EQ(run.out, Fixture("not-an-address.txt"));
    EXPECT_TRUE(run.err.starts_with(Localized(
        "sorvane-cli: the album page could not be fetched: Could not connect to the server: the connection was refused. (",
        "sorvane-cli: 无法获取专辑页面：")))
        << run.err;
    EXPECT_NE(run.err.find("127.0.0.1 port " + std::to_string(closed.port)), std::string::npos) << run.err;
    EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
}

// What the cases of odd input skip for where the system lacks it.
constexpr const char* kNoShell = "no POSIX shell here to close or redirect the program's streams";
constexpr const char* kNoDevices = "no /, /dev/null, /dev/zero or /dev/full here";

// Odd input and odd standard streams, given by a shell as a user's would give them; each run is cut
// off after 20 seconds (status 137), so that a run that waits for ever fails instead of hanging.
class OddInput : public EndToEnd {
protected:
    void SetUp() override
    {
        m_folder = ProcessTempPath("end-to-end-odd-input");
        std::filesystem::create_directories(m_folder);
    }
    void TearDown() override
    {
        UnmountTmpfs(m_folder / "read-only");
        std::filesystem::remove_all(m_folder);
    }

    // sorvane-cli with `args`, its streams as `redirections` (shell words, "$0" the program) set.
    // Without a POSIX shell the program is started directly, without the cut-off: the cases that
    // redirect its streams skip there (kNoShell).
    Finished RunWithShell(const std::string& redirections, const std::vector<std::string>& args)
    {
        if (!HasPosixFiles()) {
            EXPECT_EQ(redirections, "") << kNoShell;
            return RunProgram(SORVANE_CLI_PATH, args, CliEnvironment(m_standIn.ProxyAddress()));
        }
        std::vector<std::string> words{"-c", "exec /usr/bin/timeout -s KILL 20 \"$0\" \"$@\" " + redirections,
                                       SORVANE_CLI_PATH};
        words.insert(words.end(), args.begin(), args.end());
        return RunProgram("/bin/sh", words, CliEnvironment(m_standIn.ProxyAddress()));
    }

    void Write(const std::string& name, const std::string& bytes) const
    {
        std::ofstream(m_folder / name, std::ios::binary) << bytes;
    }

    std::string Path(const std::string& name) const { return text::Utf8OfPath(m_folder / text::PathOfUtf8(name)); }

    std::filesystem::path m_folder;
};

std::string UsageLine(const std::string& english, const std::string& chinese)
{
    return "sorvane-cli: " + Localized(english, chinese) + "\n" +
           Localized("Try 'sorvane-cli --help' for more information.\n", "请运行“sorvane-cli --help”了解更多信息。\n");
}

// `err` is one line "sorvane-cli: " + `sentence` + the system's text for an errno (in the locale's
// language, in parentheses under zh_CN), then, for a usage error, the line after it.
testing::AssertionResult SaysWithSystemText(const std::string& err, const std::string& english,
                                            const std::string& chinese, bool usage)
{
    const std::string line = err.substr(0, err.find('\n') + 1);
    const std::string rest = err.substr(line.size());
    const std::string tryHelp = UsageLine("", "").substr(UsageLine("", "").find('\n') + 1);
    if (line.starts_with("sorvane-cli: " + Localized(english, chinese)) && line.ends_with(Localized("\n", "）\n")) &&
        line.size() > ("sorvane-cli: " + Localized(english, chinese) + "\n").size() && rest == (usage ? tryHelp : ""))
        return testing::AssertionSuccess();
    return testing::AssertionFailure() << err;
}

// A name that cannot be what an option asks for, and the usage error that says why.
struct OddNameCase {
    const char* name;
    std::string file;  // in the test's folder, made by the test; or a path from "/"
    std::string english;  // the usage error after the name
    std::string chinese;
};

const OddNameCase kBadConfigs[] = {
    {"Folder", "folder", "': ", "”（"},
    {"Fifo", "fifo", "': not a regular file", "”（不是普通文件）"},
    {"DevZero", "/dev/zero", "': not a regular file", "”（不是普通文件）"},
    {"OverOneMiB", "large", "': larger than 1 MiB, too large for a config file", "”（大于 1 MiB，作为配置文件太大）"},
    {"ByteOrderMark", "bom", ":1: unknown setting 'colour'", ":1: 未知的设置“colour”"},
    {"NulInAValue", "nul-byte", ":2: the line holds a NUL byte, which no setting takes",
     ":2: 这一行含有 NUL 字节，任何设置都不接受它"},
    {"QuotedValueAndComment", "quoted", ":1: unknown format 'xml'", ":1: 未知的格式“xml”"},
    {"FlagThatIsNoBoolean", "maybe", ":1: --quiet takes true or false, got 'maybe'",
     ":1: --quiet 的值应是 true 或 false，而不是“maybe”"},
};

class BadConfigs : public OddInput, public testing::WithParamInterface<OddNameCase> {};

// A file that cannot be a config file is one usage line, at once; --help and --version read none.
TEST_P(BadConfigs, AreOneUsageLineAndLeaveHelpAlone)
{
    std::filesystem::create_directory(m_folder / "folder");
    if (!MakeFifo(Path("fifo")) && GetParam().file.starts_with("fifo"))
        GTEST_SKIP() << "Windows has no FIFOs";
    if (GetParam().file.starts_with('/') && !HasPosixFiles())
        GTEST_SKIP() << kNoDevices;
    Write("large", std::string((1 << 20) + 1, '\n'));
    Write("bom", "\xEF\xBB\xBF" "colour = red\n");
    Write("nul-byte", std::string("jobs = 2\n" "jobs = 3\0" "4\n", 19));
    Write("quoted", "format = \"xml\" # json later\n");
    Write("maybe", "quiet = maybe\n");
    const std::string file = GetParam().file.starts_with('/') ? GetParam().file : Path(GetParam().file);
    const Finished run = RunWithShell("", {"--config", file});
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.out, "");
    const bool named = GetParam().english.starts_with("'");
    const std::string english = (named ? "cannot read '" : "") + file + GetParam().english;
    const std::string chinese = (named ? "无法读取“" : "") + file + GetParam().chinese;
    if (GetParam().english == "': ")
        EXPECT_TRUE(SaysWithSystemText(run.err, english, chinese, true));
    else
        EXPECT_EQ(run.err, UsageLine(english, chinese));
    for (const char* asked : {"--help", "--version"}) {
        const Finished help = RunWithShell("", {"--config", file, asked});
        EXPECT_EQ(help.status, 0) << asked;
        EXPECT_NE(help.out, "") << asked;
        EXPECT_EQ(help.err, "") << asked;
    }
}

INSTANTIATE_TEST_SUITE_P(EndToEnd, BadConfigs, testing::ValuesIn(kBadConfigs), CaseName());

struct NoAddressCase {
    const char* name;
    std::string redirections;
    std::vector<std::string> args;  // "@" stands for the test's folder
    bool readsDevNull = false;
};

const NoAddressCase kNoAddresses[] = {
    {"DevNull", "", {"-i", "/dev/null"}, true},
    {"EmptyFile", "", {"-i", "@/empty"}},
    {"OnlyComments", "", {"--input=@/comments"}},
    {"ClosedStandardInput", "<&-", {"-i", "-"}},
    {"ConfigInputOfDevNull", "", {"--config", "@/input-config"}, true},
};

class NoAddresses : public OddInput, public testing::WithParamInterface<NoAddressCase> {};

TEST_P(NoAddresses, AreAUsageErrorNotACrash)
{
    if (!HasPosixFiles() && !GetParam().redirections.empty())
        GTEST_SKIP() << kNoShell;
    if (!HasPosixFiles() && GetParam().readsDevNull)
        GTEST_SKIP() << kNoDevices;
    Write("empty", "");
    Write("comments", "# later\n\n   # more\n");
    Write("input-config", "input = /dev/null\n");
    std::vector<std::string> args = GetParam().args;
    for (std::string& arg : args) {
        if (const auto at = arg.find('@'); at != std::string::npos)
            arg.replace(at, 1, text::Utf8OfPath(m_folder));
    }
    if (args.front() != "--config")
        args.insert(args.begin(), "--no-config");
    const Finished run = RunWithShell(GetParam().redirections, args);
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err, UsageLine("--input gave no album address: no line that is not blank or a # comment",
                                 "--input 没有给出专辑地址：除了空行和 # 注释行什么都没有"));
}

INSTANTIATE_TEST_SUITE_P(EndToEnd, NoAddresses, testing::ValuesIn(kNoAddresses), CaseName());

TEST_F(OddInput, InputFolderIsNamed)
{
    const std::string folder = text::Utf8OfPath(m_folder);
    const Finished run = RunWithShell("", {"--no-config", "-i", folder});
    EXPECT_EQ(run.status, 2);
    EXPECT_TRUE(SaysWithSystemText(run.err, "cannot read '" + folder + "': ", "无法读取“" + folder + "”（", true));
}

// With standard output closed, the archive opened next is no standard output: it gets its lines
// alone, and the report that could not be written is the run's error.
TEST_F(OddInput, ClosedStandardOutputLeavesTheArchiveItsOwn)
{
    if (!HasPosixFiles())
        GTEST_SKIP() << kNoShell;
    const Finished run = RunWithShell(">&-", {"--no-config", "-d", Path("songs"), "--download-archive",
                                              Path("archive.txt"), AlbumAddress("B65d782a644a84a7e")});
    EXPECT_EQ(run.status, 1);
    const auto last = run.err.rfind("sorvane-cli: ");
    EXPECT_TRUE(SaysWithSystemText(run.err.substr(last == std::string::npos ? 0 : last),
                                   "cannot write standard output: ", "无法写入标准输出（", false));
    std::ifstream archive(m_folder / "archive.txt");
    int lines = 0;
    for (std::string line; std::getline(archive, line); ++lines)
        EXPECT_TRUE(line.starts_with("sorvane S")) << line;
    EXPECT_EQ(lines, 11);
}

TEST_F(OddInput, FullStandardOutputIsAnError)
{
    if (!HasPosixFiles())
        GTEST_SKIP() << kNoDevices;
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"--no-config"}, {"--no-config", "--help"}, {"--no-config", "-f", "json"}}) {
        const Finished run = RunWithShell(">/dev/full", args);
        EXPECT_EQ(run.status, 1) << args.back();
        EXPECT_TRUE(SaysWithSystemText(run.err, "cannot write standard output: ", "无法写入标准输出（", false))
            << args.back();
    }
}

// A folder that is a file, and an archive that could not take a line, are found before any request.
TEST_F(OddInput, DownloadIntoAFileIsAUsageError)
{
    Write("file", "x");
    for (const std::string& folder : {Path("file"), Path("file") + "/below"}) {
        const Finished run = RunWithShell("", {"--no-config", "-d", folder});
        EXPECT_EQ(run.status, 2);
        EXPECT_EQ(run.err, UsageLine("--download: '" + Path("file") + "' is a file, not a folder",
                                     "--download：“" + Path("file") + "”是文件，不是文件夹"));
    }
    EXPECT_EQ(m_standIn.RequestCounts().count("/music/album?id=B65d782a644a84a7e"), 0u);
}

// Windows reserves CON in every folder: named as the folder, or above it, it is said to be a device.
TEST_F(OddInput, DownloadIntoADeviceNameIsAUsageError)
{
    if (HasPosixFiles())
        GTEST_SKIP() << "Linux reserves no device names";
    for (const std::string& folder : {Path("con"), Path("con") + "\\below"}) {
        const Finished run = RunWithShell("", {"--no-config", "-d", folder});
        EXPECT_EQ(run.status, 2);
        EXPECT_EQ(run.err, UsageLine("--download: '" + Path("con") + "' names a device, not a folder",
                                     "--download：“" + Path("con") + "”是设备名，不是文件夹"));
    }
    EXPECT_EQ(m_standIn.RequestCounts().count("/music/album?id=B65d782a644a84a7e"), 0u);
}

// The folder named, or the nearest of its parents that is there, is not a folder.
const OddNameCase kOddFolders[] = {
    {"Fifo", "fifo", "is not a folder", "不是文件夹"},
    {"DevNull", "/dev/null", "is not a folder", "不是文件夹"},
    {"BelowAFifo", "fifo/below", "is not a folder", "不是文件夹"},
    {"LinkToNothing", "dangling", "is a symbolic link to nothing", "是指向不存在之处的符号链接"},
    {"BelowALinkToNothing", "dangling/below", "is a symbolic link to nothing", "是指向不存在之处的符号链接"},
};

class OddFolders : public OddInput, public testing::WithParamInterface<OddNameCase> {};

// A folder that cannot be one is named for what it is, before any request.
TEST_P(OddFolders, AreAUsageErrorThatSaysWhatTheNameIs)
{
    if (!MakeFifo(Path("fifo")) && GetParam().file.starts_with("fifo"))
        GTEST_SKIP() << "Windows has no FIFOs";
    if (GetParam().file.starts_with('/') && !HasPosixFiles())
        GTEST_SKIP() << kNoDevices;
    MakeSymlink(m_folder / "nowhere" / "x", m_folder / "dangling");
    if (IsSkipped())
        return;
    const std::string folder = GetParam().file.starts_with('/') ? GetParam().file : Path(GetParam().file);
    const std::string named = folder.substr(0, folder.rfind("/below"));
    const Finished run = RunWithShell("", {"--no-config", "-d", folder});
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.err, UsageLine("--download: '" + named + "' " + GetParam().english,
                                 "--download：“" + named + "”" + GetParam().chinese));
    EXPECT_FALSE(std::filesystem::exists(m_folder / "nowhere"));
    EXPECT_EQ(m_standIn.RequestCounts().count("/music/album?id=B65d782a644a84a7e"), 0u);
}

INSTANTIATE_TEST_SUITE_P(EndToEnd, OddFolders, testing::ValuesIn(kOddFolders), CaseName());

// A folder the system will not make says so, with its reason, not that a file was not saved.
TEST_F(OddInput, FolderThatCannotBeMadeSaysSo)
{
    if (!HasPosixFiles())
        GTEST_SKIP() << "no /proc here, below which no folder can be made";
    const std::string folder = "/proc/sorvane-end-to-end/songs";
    const Finished run = RunWithShell("", {"--no-config", "-d", folder, AlbumAddress("Bdownloadsmall001")});
    EXPECT_EQ(run.status, 1);
    EXPECT_TRUE(SaysWithSystemText(run.err, "The folder cannot be made. (" + folder + ": ",
                                   "无法创建文件夹。（" + folder + ": ", false));
}

// As root, permissions do not stop a write: a read-only mount does.
TEST_F(OddInput, ArchiveThatCannotBeWrittenIsFoundAtTheStart)
{
    if (!MountTmpfs(m_folder / "read-only", "ro,size=1m"))
        GTEST_SKIP() << "this machine does not let the test mount a tmpfs";
    const std::string archive = Path("read-only") + "/archive.txt";
    const Finished run = RunWithShell("", {"--no-config", "-d", Path("songs"), "--download-archive", archive});
    EXPECT_EQ(run.status, 2);
    EXPECT_TRUE(SaysWithSystemText(run.err, "cannot add to the download archive '" + archive + "': ",
                                   "无法向下载存档“" + archive + "”添加记录（", true));
    EXPECT_FALSE(std::filesystem::exists(m_folder / "songs"));
    EXPECT_EQ(m_standIn.RequestCounts().count("/music/album?id=B65d782a644a84a7e"), 0u);
}

// An archive named by a symbolic link to nothing is made where the link leads when that folder is
// there; when it is not, no line could be added, which is found before any request.
TEST_F(OddInput, ArchiveThatIsALinkToNothing)
{
    MakeSymlink(m_folder / "nowhere" / "archive.txt", m_folder / "lost.txt");
    if (IsSkipped())
        return;
    const Finished lost = RunWithShell("", {"--no-config", "-d", Path("songs"), "--download-archive", Path("lost.txt"),
                                            "-f", "json", AlbumAddress("Bdownloadsmall001")});
    EXPECT_EQ(lost.status, 2);
    EXPECT_TRUE(SaysWithSystemText(lost.err, "cannot read '" + Path("lost.txt") + "': ",
                                   "无法读取“" + Path("lost.txt") + "”（", true));
    EXPECT_FALSE(std::filesystem::exists(m_folder / "songs"));
    EXPECT_EQ(m_standIn.RequestCounts().count("/music/album?id=Bdownloadsmall001"), 0u);

    std::filesystem::create_directory(m_folder / "kept");
    MakeSymlink(m_folder / "kept" / "archive.txt", m_folder / "linked.txt");
    const Finished linked = RunWithShell("", {"--no-config", "-d", Path("songs"), "--download-archive",
                                              Path("linked.txt"), "-f", "json", AlbumAddress("Bdownloadsmall001")});
    EXPECT_EQ(linked.status, 0) << linked.err;
    std::ifstream archive(m_folder / "kept" / "archive.txt");
    int lines = 0;
    for (std::string line; std::getline(archive, line); ++lines)
        EXPECT_TRUE(line.starts_with("sorvane ")) << line;
    EXPECT_EQ(lines, 6);
}

}  // namespace
