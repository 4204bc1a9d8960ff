#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "tests/support/CaseName.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/HttpExchange.h"
#include "tests/support/ProxyProcess.h"
#include "tests/support/RunningStandin.h"
#include "tests/support/TextLines.h"
#include "tests/support/ThisSystem.h"

// The toolkit's processes and its stand-in, which every suite that runs a program rests on, held
// to the same behaviour on Linux and, under Wine, on Windows.
namespace {

const std::string kChild = SORVANE_TOOLKIT_CHILD;

struct ArgumentCase {
    const char* name;
    const char* argument;
};

class ChildArguments : public testing::TestWithParam<ArgumentCase> {};

// Each argument arrives whole and unchanged, and the next one stays apart from it: what quoting
// for a command line (Windows has no argument vector) gets wrong.
TEST_P(ChildArguments, ArriveAsGiven)
{
    const std::string argument = GetParam().argument;
    const Finished run = RunProgram(kChild, {"args", argument, "after"}, {});
    EXPECT_EQ(run.out, argument + "\nafter\n");
    EXPECT_EQ(run.err, "to standard error\n");
    EXPECT_EQ(run.status, 3);
}

INSTANTIATE_TEST_SUITE_P(Cases, ChildArguments,
                         testing::Values(ArgumentCase{"Plain", "song"}, ArgumentCase{"Empty", ""},
                                         ArgumentCase{"SpacesAndChinese", "3. 晨光.mp3"},
                                         ArgumentCase{"Quotes", "say \"hi\" twice\""},
                                         ArgumentCase{"BackslashesBeforeAQuote", "a\\\\\"b"},
                                         ArgumentCase{"TrailingBackslashes", "C:\\music\\\\"},
                                         ArgumentCase{"Tab", "a\tb"}),
                         CaseName());

TEST(ChildEnvironment, IsOnlyWhatTheTestGives)
{
    const std::vector<std::string> given{"SORVANE_ONE=1", "SORVANE_NAME=晨光", "http_proxy=http://127.0.0.1:9"};
    const Finished run = RunProgram(kChild, {"env"}, given);
    std::vector<std::string> seen = Lines(run.out);
#ifdef _WIN32
    // SystemRoot and PATH are passed on to every program, for Winsock and for the DLLs it loads;
    // Wine adds SystemDrive and its own WINE... to every program it starts.
    std::erase_if(seen, [](const std::string& entry) {
        return entry.starts_with("SystemRoot=") || entry.starts_with("PATH=") || entry.starts_with("SystemDrive=") ||
               entry.starts_with("WINE");
    });
#endif
    std::ranges::sort(seen);
    std::vector<std::string> expected = given;
    std::ranges::sort(expected);
    EXPECT_EQ(seen, expected);
}

TEST(ChildStop, EndsAProgramThatRunsWithTheSignalsStatus)
{
    ChildProcess child(kChild, {"wait"}, {}, ErrorStream::Pipe);
    ASSERT_EQ(child.ReadOutLine(), "waiting");
    EXPECT_TRUE(child.IsRunning());
    EXPECT_EQ(child.Stop(), 128 + SIGTERM);
    EXPECT_FALSE(child.IsRunning());
    EXPECT_EQ(child.Stop(), 128 + SIGTERM) << "a program waited for keeps its status";
}

TEST(ChildStop, InterruptsAProgramThatHandlesIt)
{
    if (UnderWine())
        GTEST_SKIP() << kWineRefusesCtrlBreak;
    ChildProcess child(kChild, {"wait"}, {}, ErrorStream::Pipe);
    ASSERT_EQ(child.ReadOutLine(), "waiting");
    EXPECT_EQ(child.Stop(SIGINT), 130);
}

TEST(ChildFinish, NoticesAProgramThatEndedOnItsOwn)
{
    ChildProcess child(kChild, {"args"}, {}, ErrorStream::Inherited);
    EXPECT_EQ(child.ReadOutLine(), "") << "nothing before the end";
    const Finished run = child.Finish();
    EXPECT_EQ(run.status, 3);
    EXPECT_FALSE(child.IsRunning());
}

// The stand-in a test starts answers on its own port, counts what others ask of it, and each
// one is a process of its own.
TEST(StandinOfATest, AnswersOnItsPortAndStops)
{
    RunningStandin first;
    RunningStandin second;
    EXPECT_NE(first.Port(), second.Port());
    EXPECT_EQ(HttpGet(first.Port(), "/music/album?id=Bdownloadsmall001").status, 200);
    EXPECT_EQ(first.ConnectionsAccepted(), 1);
    EXPECT_EQ(first.RequestCounts(), (std::map<std::string, int>{{"/music/album?id=Bdownloadsmall001", 1}}));
    EXPECT_EQ(second.ConnectionsAccepted(), 0);
    EXPECT_EQ(first.Stop(), 0);
    EXPECT_THROW(HttpGet(first.Port(), "/__stats"), std::exception) << "stopped, its port refuses";
    EXPECT_EQ(HttpGet(second.Port(), "/__stats").status, 200) << "the other one goes on";
}

TEST(StandinOfATest, ThatDoesNotStartSaysWhy)
{
    try {
        RunningStandin standIn({"--no-such-option"});
        FAIL() << "started on " << standIn.Port();
    } catch (const std::runtime_error& error) {
        EXPECT_NE(std::string(error.what()).find("sorvane-standin did not start"), std::string::npos) << error.what();
    }
}

// The tests' proxy passes what it is asked for to the stand-in behind it, logs each request, and is
// gone once the test is done with it.
TEST(ProxyOfATest, PassesRequestsOnLogsThemAndStops)
{
    const RunningStandin standIn;
    const std::string album = "http://127.0.0.1:" + std::to_string(standIn.Port()) + "/music/album?id=Bdownloadsmall001";
    int port = 0;
    {
        const ProxyProcess proxy("http", standIn.Port());
        port = proxy.Port();
        EXPECT_NE(port, standIn.Port());
        EXPECT_EQ(proxy.Logged(), std::vector<std::string>{}) << "nothing asked yet";
        EXPECT_EQ(HttpGet(port, album).status, 200);
        const std::vector<std::string> logged = proxy.Logged();
        ASSERT_EQ(logged.size(), 1u);
        EXPECT_TRUE(logged[0].starts_with("GET " + album + " ")) << logged[0];
        EXPECT_EQ(standIn.RequestCounts(), (std::map<std::string, int>{{"/music/album?id=Bdownloadsmall001", 1}}));
    }
    EXPECT_THROW(HttpGet(port, album), std::exception) << "stopped, its port refuses";
}

}  // namespace
