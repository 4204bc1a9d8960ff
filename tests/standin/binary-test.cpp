#include <gtest/gtest.h>

#include <signal.h>
#include <sys/socket.h>

#include <chrono>
#include <string>
#include <vector>

#include "standin/AlbumPage.h"
#include "standin/CatalogueFile.h"
#include "standin/SendingRate.h"
#include "tests/support/CaseName.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/HttpExchange.h"
#include "tests/support/LoopbackSocket.h"
#include "tests/support/RunningStandin.h"

namespace {

struct StopSignalCase {
    const char* name;
    int signal;
};

class StopSignalTest : public testing::TestWithParam<StopSignalCase> {};

TEST_P(StopSignalTest, ServesTheShippedCatalogueUntilTheSignalThenExitsZero)
{
    RunningStandin standin;
    const HttpAnswer album = HttpGet(standin.Port(), "/music/album?id=B65d782a644a84a7e");
    // The expected page is built in this process from the catalogue file, so the test fails if the
    // program serves other data or another layout. The local object named standin does not hide
    // the namespace, because a name before :: is not looked up among variables.
    const standin::Catalogue shipped = standin::LoadCatalogue(SORVANE_STANDIN_CATALOGUE);
    EXPECT_EQ(album.body, standin::AlbumPage(*shipped.FindAlbum("B65d782a644a84a7e"), shipped));

    // The page is fetched first, so the signal reaches a program that has already served a
    // request.
    EXPECT_EQ(standin.Stop(GetParam().signal), 0);
}

INSTANTIATE_TEST_SUITE_P(Signals, StopSignalTest,
                         testing::Values(StopSignalCase{"Terminate", SIGTERM}, StopSignalCase{"Interrupt", SIGINT}),
                         CaseName());

TEST(LatencyOptionTest, HoldsAnswersForTheMillisecondsGiven)
{
    using namespace std::chrono_literals;
    RunningStandin standin({"--latency", "300"});
    const auto start = std::chrono::steady_clock::now();
    const HttpAnswer album = HttpGet(standin.Port(), "http://www.google.cn/music/album?id=B65d782a644a84a7e");
    EXPECT_GE(std::chrono::steady_clock::now() - start, 300ms);
    EXPECT_EQ(album.status, 200);
}

TEST(RateOptionTest, HoldsEachConnectionToTheBytesGiven)
{
    // At 300,000 bytes a second the 204,800-byte body alone takes about 0.68 s, less the share
    // that BurstBytes covers.
    constexpr int kBytesPerSecond = 300'000;
    RunningStandin standin({"--rate", std::to_string(kBytesPerSecond)});
    const auto start = std::chrono::steady_clock::now();
    const HttpAnswer file = HttpGet(standin.Port(), "http://file2.top100.cn/download-small/002.mp3");
    const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;

    EXPECT_EQ(file.body.size(), 200u * 1024);
    const std::size_t sent = file.head.size() + file.body.size();
    EXPECT_GE(took.count(), static_cast<double>(sent - standin::BurstBytes(kBytesPerSecond)) / kBytesPerSecond);
}

TEST(HelpOptionTest, PrintsTheUsageAndEveryOptionOnStandardOutput)
{
    const Finished run = RunProgram(StandinProgram(), {"--help"}, {});
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.err, "");
    EXPECT_TRUE(run.out.starts_with("usage: sorvane-standin [--port N]")) << run.out;
    // The newline and two blanks tie each option to the start of a line, so a mention inside the
    // usage line or another option's text does not count.
    for (const char* option :
         {"--port N ", "--latency MS ", "--connect-latency MS ", "--rate BYTES_PER_S ", "--catalogue FILE ", "--help "})
        EXPECT_NE(run.out.find(std::string("\n  ") + option), std::string::npos) << "no line for " << option;
}

TEST(HelpOptionTest, AWrongCommandLineGetsTheUsageAloneOnStandardError)
{
    const Finished help = RunProgram(StandinProgram(), {"--help"}, {});
    const Finished wrong = RunProgram(StandinProgram(), {"--hlep"}, {});
    EXPECT_EQ(wrong.status, 2);
    EXPECT_EQ(wrong.out, "");
    // An empty text is a prefix of every string, so the starts_with check below would prove
    // nothing without this.
    EXPECT_FALSE(wrong.err.empty());
    EXPECT_TRUE(help.out.starts_with(wrong.err)) << wrong.err;
    EXPECT_LT(wrong.err.size(), help.out.size());
}

struct RefusedStartCase {
    const char* name;
    std::vector<std::string> arguments;
    int exitStatus;
};

class RefusedStartTest : public testing::TestWithParam<RefusedStartCase> {};

TEST_P(RefusedStartTest, ExitsWithoutListening)
{
    const Finished run = RunProgram(StandinProgram(), GetParam().arguments, {});
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.status, GetParam().exitStatus);
}

// Status 2 stands for a bad command line and 1 for a catalogue that cannot be read. The range
// cases sit one past the limit: 65536 for a 16-bit port, 60001 ms for a minute, 1000000001 for the
// rate. The sign and blank cases are here because C's strtol would accept both.
INSTANTIATE_TEST_SUITE_P(Arguments, RefusedStartTest,
                         testing::Values(RefusedStartCase{"PortWithoutValue", {"--port"}, 2},
                                         RefusedStartCase{"PortNotANumber", {"--port", "eighty"}, 2},
                                         RefusedStartCase{"PortOutOfRange", {"--port", "65536"}, 2},
                                         RefusedStartCase{"PortWithSign", {"--port", "+8600"}, 2},
                                         RefusedStartCase{"PortWithBlank", {"--port", " 8600"}, 2},
                                         RefusedStartCase{"UnknownOption", {"--host", "0.0.0.0"}, 2},
                                         RefusedStartCase{"LatencyWithoutValue", {"--latency"}, 2},
                                         RefusedStartCase{"LatencyWithUnit", {"--latency", "20ms"}, 2},
                                         RefusedStartCase{"LatencyNegative", {"--latency", "-1"}, 2},
                                         RefusedStartCase{"LatencyOverAMinute", {"--latency", "60001"}, 2},
                                         RefusedStartCase{"RateWithUnit", {"--rate", "100k"}, 2},
                                         RefusedStartCase{"RateNegative", {"--rate", "-1"}, 2},
                                         RefusedStartCase{"RateOverAGigabyte", {"--rate", "1000000001"}, 2},
                                         RefusedStartCase{"RateWithoutValue", {"--rate"}, 2},
                                         RefusedStartCase{
                                             "MissingCatalogue", {"--catalogue", "/nonexistent/catalogue.txt"}, 1}),
                         CaseName());

struct TakenPortCase {
    const char* name;
    bool listening;  // the socket that holds the port listens on it too
};

class TakenPortTest : public testing::TestWithParam<TakenPortCase> {};

TEST_P(TakenPortTest, SaysWhyItCannotListenAndExitsNonZero)
{
    // The socket lives to the end of the test, so the port is still held while the program asks
    // for it.
    const LoopbackSocket taken = BindLoopback();
    if (GetParam().listening) {
        ASSERT_EQ(::listen(taken.fd.Get(), 1), 0);
    }
    const std::string port = std::to_string(taken.port);

    const Finished run = RunProgram(StandinProgram(), {"--port", port}, {});
    EXPECT_NE(run.status, 0);
    EXPECT_EQ(run.out, "");
    const std::string message = "sorvane-standin: cannot listen on 127.0.0.1:" + port + ": ";
    EXPECT_TRUE(run.err.starts_with(message)) << run.err;
    // More than one character must follow the prefix, so a bare line end does not pass as a
    // reason.
    EXPECT_GT(run.err.size(), message.size() + 1) << "no reason given";
}

INSTANTIATE_TEST_SUITE_P(Sockets, TakenPortTest,
                         testing::Values(TakenPortCase{"Bound", false}, TakenPortCase{"Listening", true}), CaseName());

}  // namespace
