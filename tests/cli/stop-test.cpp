// sorvane-cli --download stopped (Ctrl-C, SIGTERM) while a page fetch is under way, the album's or
// a song's, on a server that never answers it: the run ends with status 130 and the interrupted
// note, as a stop inside a file transfer or a retry wait does, and reports nothing of the album.
#include <gtest/gtest.h>

#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "tests/cli/AlbumAddress.h"
#include "tests/cli/RunLocale.h"
#include "tests/support/CaseName.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/HttpExchange.h"
#include "tests/support/LoopbackServer.h"
#include "tests/support/RunningStandin.h"

namespace {

using clitest::AlbumAddress;
using clitest::CliEnvironment;
using clitest::Localized;

namespace fs = std::filesystem;

enum class Silent { AlbumPage, SongPage };

struct PageStopCase {
    const char* name;
    Silent silent;  // the page the server never answers
    int signal;
};

const PageStopCase kCases[] = {
    {"AlbumPageCtrlC", Silent::AlbumPage, SIGINT},
    {"AlbumPageTerminate", Silent::AlbumPage, SIGTERM},
    {"SongPageCtrlC", Silent::SongPage, SIGINT},
};

// The stand-in's album page, as a whole answer that closes its connection.
std::string AlbumPageAnswer()
{
    const RunningStandin standIn;
    const HttpAnswer album = HttpGet(standIn.Port(), AlbumAddress("Bdownloadsmall001"));
    return "HTTP/1.1 200 OK\r\nContent-Type: text/html; charset=utf-8\r\nContent-Length: " +
           std::to_string(album.body.size()) + "\r\nConnection: close\r\n\r\n" + album.body;
}

class StopDuringAPageFetch : public testing::TestWithParam<PageStopCase> {
protected:
    void SetUp() override
    {
        m_folder = fs::temp_directory_path() / ("stop-test-" + std::to_string(::getpid()));
        fs::remove_all(m_folder);
    }
    void TearDown() override { fs::remove_all(m_folder); }

    fs::path m_folder;
};

TEST_P(StopDuringAPageFetch, EndsTheRunAsInterrupted)
{
    const PageStopCase& c = GetParam();
    std::vector<CannedReply> script;
    if (c.silent == Silent::SongPage)
        script.push_back({AlbumPageAnswer()});
    script.push_back({"", true});
    // The server stands in as the proxy for every address.
    LoopbackServer server(script);
    ChildProcess saving(SORVANE_CLI_PATH, {"--download", m_folder.string(), AlbumAddress("Bdownloadsmall001")},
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

INSTANTIATE_TEST_SUITE_P(Download, StopDuringAPageFetch, testing::ValuesIn(kCases), CaseName());

}  // namespace
