// sorvane-cli --verbose through the real stand-in: a line for every request, naming what it was
// for, its attempt, its status or error and, for an attempt that did not count, why; a line for
// every wait; nothing of it without --verbose; and on a terminal, never a torn progress line.
#include <gtest/gtest.h>

#include <filesystem>
#include <regex>
#include <string>
#include <vector>

#include "sorvane/BuildSettings.h"
#include "tests/cli/AlbumAddress.h"
#include "tests/support/CaseName.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/Fixtures.h"
#include "tests/support/LoopbackSocket.h"
#include "tests/support/ProxyEnvironment.h"
#include "tests/support/RunningStandin.h"
#include "tests/support/TempPath.h"
#include "tests/support/TextLines.h"
#include "tests/support/TmpfsMount.h"

namespace {

using clitest::AlbumAddress;

// `text` as a regular expression that matches it alone.
std::string Literal(const std::string& text)
{
    static const std::regex kMetacharacter(R"([.^$|()\[\]{}*+?\\])");
    return std::regex_replace(text, kMetacharacter, R"(\$&)");
}

// The start of a request's line: "sorvane-cli: WHAT, attempt N/26: GET ADDRESS -> ".
std::string Asked(const std::string& what, int attempt, const std::string& address)
{
    return Literal("sorvane-cli: " + what + ", attempt " + std::to_string(attempt) + "/26: GET " + address + " -> ");
}

std::string SongPage(const std::string& id)
{
    return SORVANE_SERVICE_BASE_URL "/music/top100/musicdownload?id=" + id;
}

// The figures after the status, up to the connection: "1234 bytes, 5 ms, reused connection".
// `connection` and `bytes` are regular expressions; any number of bytes unless told.
std::string Figures(const std::string& connection, const std::string& bytes = R"(\d+)")
{
    return bytes + R"( bytes, \d+ ms, )" + connection + " connection";
}

const std::string kNoLink =
    Literal("; not counted: no download link on the page (a verification-code page, or an error page)");
const std::string kTransferFailed = Literal("; not counted: the transfer failed");

// The lines --verbose writes: a request or a wait, of the album page, a song page or a file.
const std::regex kVerboseLine(R"(sorvane-cli: (album page|song page of song \d+|file of song \d+)[,:] .*)");

std::vector<std::string> VerboseLines(const std::string& err)
{
    std::vector<std::string> lines;
    for (const std::string& line : Lines(err)) {
        if (std::regex_match(line, kVerboseLine))
            lines.push_back(line);
    }
    return lines;
}

// Standard error without the lines of --verbose.
std::string WithoutVerboseLines(const std::string& err)
{
    std::string rest;
    for (const std::string& line : Lines(err)) {
        if (!std::regex_match(line, kVerboseLine))
            rest += line + "\n";
    }
    return rest;
}

class Verbose : public testing::Test {
protected:
    void SetUp() override
    {
        m_folder = ProcessTempPath("verbose-test");
        std::filesystem::remove_all(m_folder);
    }
    void TearDown() override
    {
        UnmountTmpfs(m_folder);
        std::filesystem::remove_all(m_folder);
    }

    // sorvane-cli with the short limits (a stall ends after a second) through the stand-in;
    // "{dir}" in `args` stands for a folder of the test's own.
    Finished RunCli(std::vector<std::string> args, ErrorStream errorStream = ErrorStream::Pipe) const
    {
        for (std::string& arg : args)
            ReplaceAll(arg, "{dir}", m_folder.string());
        return RunProgram(SORVANE_SHORT_LIMITS_CLI_PATH, args, {ProxyVariable(m_standIn.ProxyAddress())}, errorStream);
    }

    RunningStandin m_standIn;
    std::filesystem::path m_folder;
};

struct RequestLinesCase {
    const char* name;
    std::vector<std::string> args;
    int status;
    // Regular expressions, each matching a whole line of standard error.
    std::vector<std::string> lines;
};

const RequestLinesCase kRequestLinesCases[] = {
    {"VerificationPagesDoNotCount",
     {"-v", AlbumAddress("Bverifythenanswer")},
     0,
     {Asked("album page", 1, AlbumAddress("Bverifythenanswer")) + "200, " + Figures("new"),
      Asked("song page of song 2", 1, SongPage("Sasks25thenanswer")) + "200, " + Figures("reused") + kNoLink,
      Asked("song page of song 2", 25, SongPage("Sasks25thenanswer")) + "200, " + Figures("reused") + kNoLink,
      Asked("song page of song 2", 26, SongPage("Sasks25thenanswer")) + "200, " + Figures("reused")}},
    {"PageThatNeverAnswersIsToldTwentySixTimes",
     {"--verbose", "--format", "links", AlbumAddress("Bthirdneveranswer")},
     3,
     {Asked("song page of song 3", 26, SongPage("Sneveranswersong3")) + "200, " + Figures("reused") + kNoLink,
      Asked("song page of song 4", 1, SongPage("Spartialsong00004")) + "200, " + Figures("reused")}},
    {"ClosedConnectionIsAnAddressThatDidNotOpen",
     {"-v", AlbumAddress("Bconnectionclosed")},
     3,
     {Asked("song page of song 2", 1, SongPage("Sconnectionclosed")) + "no answer, " + Figures("new", "0") +
          Literal("; failed: ") + ".*Empty reply from server.*" + Literal("; not counted: the address did not open"),
      Asked("song page of song 2", 26, SongPage("Sconnectionclosed")) + "no answer, " + Figures("new", "0") +
          Literal("; failed: ") + ".*Empty reply from server.*" + Literal("; not counted: the address did not open")}},
    // The failure ends the job: the request says what failed, and no attempt follows.
    {"BodyCutWhileReadIsTheJobsEnd",
     {"-v", AlbumAddress("Bbodycutmidstream")},
     1,
     {Asked("song page of song 2", 1, SongPage("Sbodycutmidstream")) + "200, " + Figures("reused") +
      Literal("; failed: ") + ".*Transferred a partial file.*"}},
    {"RetryWaitsSayHowLong",
     {"-v", "--retry-wait", "5", AlbumAddress("Bverifythenanswer")},
     0,
     {Literal("sorvane-cli: song page of song 2: waiting 5 ms before attempt 2"),
      Literal("sorvane-cli: song page of song 2: waiting 5 ms before attempt 26")}},
    {"CutFileIsResumed",
     {"-v", "--download", "{dir}", AlbumAddress("Bfileretrysucceed")},
     0,
     {Asked("file of song 1", 1, "http://file1.top100.cn/files/normal.mp3") + "200, " + Figures("reused", "204800"),
      Asked("file of song 2", 1, "http://file1.top100.cn/files/cut.mp3") + "200, " + Figures("reused", "102400") +
          Literal("; failed: ") + ".*Transferred a partial file.*" + kTransferFailed,
      Asked("file of song 2", 2, "http://file1.top100.cn/files/cut.mp3") + "206, " + Figures("new", "102400")}},
    {"StalledFileIsResumed",
     {"-v", "--download", "{dir}", AlbumAddress("Bfileretrysucceed")},
     0,
     {Asked("file of song 3", 1, "http://file1.top100.cn/files/stall.mp3") + "200, " + Figures("reused", "102400") +
          Literal("; failed: ") + ".*nothing arrived for 1000 ms.*" + kTransferFailed,
      Asked("file of song 3", 2, "http://file1.top100.cn/files/stall.mp3") + "206, " + Figures("new", "102400")}},
    {"LengthThatLiesIsACut",
     {"-v", "--download", "{dir}", AlbumAddress("Bfileretrysucceed")},
     0,
     {Asked("file of song 4", 1, "http://file1.top100.cn/files/lying-length.mp3") + "200, " +
          Figures("reused", "204800") + Literal("; failed: ") + ".*Transferred a partial file.*" + kTransferFailed,
      Asked("file of song 4", 2, "http://file1.top100.cn/files/lying-length.mp3") + "416, " + Figures("new")}},
    {"VerificationPageInPlaceOfAudio",
     {"-v", "--download", "{dir}", AlbumAddress("Bfileretrysucceed")},
     0,
     {Asked("file of song 5", 1, "http://file1.top100.cn/files/verify-audio.mp3") + "200, " + Figures("reused") +
          Literal("; not counted: the server sent something other than an MP3 file"),
      Asked("file of song 6", 1, "http://file1.top100.cn/files/verify-html.mp3") + "200, " + Figures("reused") +
          Literal("; not counted: the server sent a page (text/html; charset=utf-8), not the file")}},
    {"RetryAfterIsWaitedForAndSaysHowLong",
     {"-v", "--download", "{dir}", AlbumAddress("Bfileretryafter01")},
     0,
     {Asked("file of song 2", 1, "http://file3.top100.cn/files-retry-after/retry-after-3.mp3") + "503, " +
          Figures("reused") + Literal("; not counted: the server asked for another attempt in 3 s (Retry-After)"),
      Literal("sorvane-cli: file of song 2: waiting 3000 ms before attempt 2, as the server asked (Retry-After)"),
      Asked("file of song 2", 2, "http://file3.top100.cn/files-retry-after/retry-after-3.mp3") + "200, " +
          Figures("(new|reused)", "204800")}},
    {"FilesThatNeverArriveAreToldToTheLastAttempt",
     {"-v", "--download", "{dir}", AlbumAddress("Bfilesneverarrive")},
     3,
     {Asked("file of song 2", 26, "http://file2.top100.cn/files-never/verify-audio-always.mp3") + "200, " +
          Figures("(new|reused)") + Literal("; not counted: the server sent something other than an MP3 file"),
      Asked("file of song 4", 26, "http://file2.top100.cn/files-never/404.mp3") + "404, " + Figures("(new|reused)") +
          Literal("; not counted: the server sent a page (text/html; charset=utf-8), not the file")}},
    {"FileTooLargeIsToldOnce",
     {"-v", "--download", "{dir}", AlbumAddress("Bfilehugelength01")},
     3,
     {Asked("file of song 2", 1, "http://file1.top100.cn/files-huge/huge-length.mp3") + "200, " + Figures("reused") +
      Literal("; not counted: the file is 10000000000000 bytes, more than the 4294967296 allowed (--max-filesize)")}},
};

class RequestLines : public Verbose, public testing::WithParamInterface<RequestLinesCase> {};

TEST_P(RequestLines, NameTheRequestTheAttemptTheAnswerAndWhyItDidNotCount)
{
    const RequestLinesCase& c = GetParam();
    const Finished run = RunCli(c.args);
    EXPECT_EQ(run.status, c.status) << run.err;
    const std::vector<std::string> lines = Lines(run.err);
    for (const std::string& expected : c.lines) {
        const std::regex pattern(expected);
        EXPECT_TRUE(std::any_of(lines.begin(), lines.end(),
                                [&](const std::string& line) { return std::regex_match(line, pattern); }))
            << "no line matches " << expected << "\n"
            << run.err;
    }
}

INSTANTIATE_TEST_SUITE_P(Verbose, RequestLines, testing::ValuesIn(kRequestLinesCases), CaseName());

// One line for each request the stand-in answered, and for no other: a page asked 26 times is 26
// lines.
TEST_F(Verbose, OneLineForEveryRequest)
{
    const Finished run = RunCli({"-v", "--format", "links", AlbumAddress("Bthirdneveranswer")});
    EXPECT_EQ(run.status, 3);
    int told = 0;
    for (const std::string& line : VerboseLines(run.err))
        told += line.find(", attempt ") != std::string::npos ? 1 : 0;
    int asked = 0;
    for (const auto& [address, requests] : m_standIn.RequestCounts())
        asked += requests;
    EXPECT_EQ(told, asked) << run.err;
    EXPECT_EQ(told, 1 + 4 + 26);
}

// A disk too small for the file: its attempt did not count, and the line says why.
TEST_F(Verbose, FileThatCannotFitOnTheDiskSaysSo)
{
    if (!MountTmpfs(m_folder, "size=1m"))
        GTEST_SKIP() << "this machine does not let the test mount a tmpfs";
    const Finished run = RunCli({"-v", "--download", "{dir}", AlbumAddress("Bdownloadsmall001")});
    EXPECT_EQ(run.status, 3);
    const std::regex refused(Asked("file of song 1", 1, "http://file2.top100.cn/download-small/001.mp3") + "200, " +
                             Figures("reused") +
                             Literal("; not counted: the file needs 204800 more bytes, but the disk has 1048576 bytes "
                                     "free and 64 MiB must stay free: 66265088 bytes are missing"));
    const std::vector<std::string> lines = VerboseLines(run.err);
    EXPECT_TRUE(std::any_of(lines.begin(), lines.end(), [&](const std::string& line) {
        return std::regex_match(line, refused);
    })) << run.err;
}

struct QuietCase {
    const char* name;
    std::vector<std::string> args;
};

const QuietCase kQuietCases[] = {
    {"Pages", {"--format", "links", AlbumAddress("Bthirdneveranswer")}},
    {"Files", {"--download", "{dir}", "--format", "json", AlbumAddress("Bfilesneverarrive")}},
};

class WithoutVerbose : public Verbose, public testing::WithParamInterface<QuietCase> {};

// Without --verbose no line of it appears, and with it every other byte stays as it was.
TEST_P(WithoutVerbose, NothingOfItAppears)
{
    std::vector<std::string> verboseArgs = GetParam().args;
    verboseArgs.insert(verboseArgs.begin(), "--verbose");
    const Finished plain = RunCli(GetParam().args);
    std::filesystem::remove_all(m_folder);
    m_standIn.ResetCounts();
    const Finished verbose = RunCli(verboseArgs);
    EXPECT_EQ(VerboseLines(plain.err), std::vector<std::string>{}) << plain.err;
    EXPECT_FALSE(VerboseLines(verbose.err).empty());
    EXPECT_EQ(WithoutVerboseLines(verbose.err), plain.err);
    EXPECT_EQ(verbose.out, plain.out);
    EXPECT_EQ(verbose.status, plain.status);
}

INSTANTIATE_TEST_SUITE_P(Verbose, WithoutVerbose, testing::ValuesIn(kQuietCases), CaseName());

struct TerminalCase {
    const char* name;
    std::vector<std::string> args;
    // A verbose line cleared in, then the progress line drawn again after it.
    std::string aroundALine;
};

const TerminalCase kTerminalCases[] = {
    {"SongProgress",
     {"-v", "--format", "links", AlbumAddress("Bverifythenanswer")},
     Literal("\r\x1B[K") + Asked("song page of song 2", 2, SongPage("Sasks25thenanswer")) + "[^\r\n]*" +
         Literal("\r\n\r[2/4] (attempt 2/26)")},
    // Lines from eight threads at once, each whole between the redrawn progress lines.
    {"SongProgressWithJobs",
     {"-v", "--jobs", "8", "--format", "links", AlbumAddress("Bverifythenanswer")},
     Literal("\r\x1B[K") + R"(sorvane-cli: song page of song \d, attempt \d+/26: [^\r\n]*)" + Literal("\r\n\r[") +
         R"(\d/4\] )"},
    {"SavingProgress",
     {"-v", "--download", "{dir}", "--format", "json", AlbumAddress("Bfileretrysucceed")},
     Literal("\r\x1B[K") + Asked("file of song 2", 1, "http://file1.top100.cn/files/cut.mp3") + "[^\r\n]*" +
         Literal("\r\n\rsaved 1/9  ")},
    {"SavingProgressWithJobs",
     {"-v", "--jobs", "4", "--download", "{dir}", "--format", "json", AlbumAddress("Bfileretrysucceed")},
     Literal("\r\x1B[K") + R"(sorvane-cli: file of song \d, attempt \d+/26: [^\r\n]*)" + Literal("\r\n\rsaved ") +
         R"(\d/9  )"},
};

class OnATerminal : public Verbose, public testing::WithParamInterface<TerminalCase> {};

// The progress line is cleared before each verbose line and drawn again after it: every verbose
// line starts a line of its own.
TEST_P(OnATerminal, LinesNeverTearTheProgressLine)
{
    if (!kTerminalsAvailable)
        GTEST_SKIP() << kNoTerminalReason;
    const Finished run = RunCli(GetParam().args, ErrorStream::Terminal);
    EXPECT_TRUE(std::regex_search(run.err, std::regex(GetParam().aroundALine))) << run.err;
    const std::regex start("sorvane-cli: (album page|song page of song \\d+|file of song \\d+)[,:] ");
    int lines = 0;
    for (auto found = std::sregex_iterator(run.err.begin(), run.err.end(), start); found != std::sregex_iterator();
         ++found, ++lines) {
        const std::string before = run.err.substr(0, static_cast<std::size_t>(found->position()));
        EXPECT_TRUE(before.empty() || before.ends_with("\n") || before.ends_with("\r\x1B[K"))
            << "torn at " << found->position() << ":\n"
            << run.err;
    }
    EXPECT_GT(lines, 0);
}

INSTANTIATE_TEST_SUITE_P(Verbose, OnATerminal, testing::ValuesIn(kTerminalCases), CaseName());

// Through a proxy that is not there no connection is ever made: each attempt at the album page
// says so, and why it did not count.
TEST(VerboseWithoutStandIn, ClosedProxyPortMakesNoConnection)
{
    const LoopbackSocket closed = BindLoopback();
    const Finished run = RunProgram(SORVANE_SHORT_LIMITS_CLI_PATH, {"-v"}, {ProxyVariable(LoopbackProxy(closed.port))});
    EXPECT_EQ(run.status, 4);
    const std::vector<std::string> lines = VerboseLines(run.err);
    ASSERT_EQ(lines.size(), 26u) << run.err;
    EXPECT_TRUE(std::regex_match(lines.back(), std::regex(Asked("album page", 26, AlbumAddress("B65d782a644a84a7e")) +
                                                          "no answer, " + Figures("no", "0") +
                                                          Literal("; failed: Could not connect to the server: the "
                                                                  "connection was refused. (") +
                                                          ".*Couldn't connect to server.*" +
                                                          Literal("; not counted: the address did not open"))))
        << lines.back();
}

}  // namespace
