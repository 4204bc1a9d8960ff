// sorvane-cli --proxy and --wait through the real stand-in: every request through an http proxy
// and a socks5h one of the test's own (tests/cli/proxies/loopback-proxy.py), whatever the
// environment's proxy; --proxy "" past the environment's; the addresses libcurl cannot use as a
// proxy; a page request held back by --wait, shown, and ended by an interruption.
#include <gtest/gtest.h>

#include <signal.h>

#include <chrono>
#include <filesystem>
#include <regex>
#include <string>
#include <thread>
#include <vector>

#include "tests/cli/AlbumAddress.h"
#include "tests/cli/RunLocale.h"
#include "tests/support/CaseName.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/LoopbackSocket.h"
#include "tests/support/ProxyEnvironment.h"
#include "tests/support/ProxyProcess.h"
#include "tests/support/RunningStandin.h"
#include "tests/support/TempPath.h"
#include "tests/support/TextLines.h"
#include "tests/support/ThisSystem.h"
#include "text/Utf8Path.h"

namespace {

using clitest::AlbumAddress;
using clitest::CliEnvironment;
using clitest::Localized;

namespace fs = std::filesystem;

const std::string kAlbum = "Bfilesowntags0001";  // 4 songs, each with its file
constexpr int kSongs = 4;

// A proxy of the test's own in front of the stand-in, `kind` "http" or "socks5h", and what it was
// asked for.
class TestProxy {
public:
    TestProxy(const std::string& kind, int upstreamPort) : m_kind(kind), m_process(kind, upstreamPort) {}

    std::string Url(const std::string& user = {}) const
    {
        return m_kind + "://" + user + "127.0.0.1:" + std::to_string(m_process.Port());
    }
    std::vector<std::string> Asked() const { return m_process.Logged(); }

private:
    std::string m_kind;
    ProxyProcess m_process;
};

class Politeness : public testing::Test {
protected:
    void SetUp() override { fs::remove_all(m_folder); }
    void TearDown() override { fs::remove_all(m_folder); }

    // sorvane-cli with `args`, the environment's proxy `proxy`.
    Finished Run(std::vector<std::string> args, const std::string& proxy) const
    {
        return RunProgram(SORVANE_CLI_PATH, args, CliEnvironment(proxy));
    }
    std::vector<std::string> Saving(std::vector<std::string> args) const
    {
        args.insert(args.begin(), {"--download", text::Utf8OfPath(m_folder), "--format", "links"});
        args.push_back(AlbumAddress(kAlbum));
        return args;
    }

    RunningStandin m_standIn;
    fs::path m_folder = ProcessTempPath("politeness-test");
};

struct ProxyCase {
    const char* name;
    const char* kind;
};

const ProxyCase kProxies[] = {{"Http", "http"}, {"Socks5h", "socks5h"}};

class Proxies : public Politeness, public testing::WithParamInterface<ProxyCase> {};

// Album page, song pages and files all go through --proxy, and the environment's proxy, a closed
// port, sees none of them; the output is the one the stand-in gives directly.
TEST_P(Proxies, CarryEveryRequest)
{
    const Finished direct = Run(Saving({}), m_standIn.ProxyAddress());
    ASSERT_EQ(direct.status, 0) << direct.err;
    fs::remove_all(m_folder);
    m_standIn.ResetCounts();

    const TestProxy proxy(GetParam().kind, m_standIn.Port());
    const LoopbackSocket closed = BindLoopback();
    const Finished run = Run(Saving({"--proxy", proxy.Url(), "--jobs", "2"}), LoopbackProxy(closed.port));
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out, direct.out);
    EXPECT_EQ(run.err, "");
    int requests = 0;
    for (const auto& [address, count] : m_standIn.RequestCounts())
        requests += count;
    EXPECT_EQ(requests, 1 + 2 * kSongs);
    const std::vector<std::string> asked = proxy.Asked();
    if (std::string(GetParam().kind) == "http") {
        EXPECT_EQ(asked.size(), static_cast<std::size_t>(requests));
        for (const std::string& line : asked)
            EXPECT_TRUE(line.starts_with("GET http://")) << line;
    } else {
        // The proxy, not the program, looks the hosts up: they reach it by name.
        ASSERT_FALSE(asked.empty());
        for (const std::string& line : asked)
            EXPECT_TRUE(std::regex_match(line, std::regex(R"(CONNECT [a-z0-9.]*[a-z][a-z0-9.]*:80)"))) << line;
    }
}

INSTANTIATE_TEST_SUITE_P(Politeness, Proxies, testing::ValuesIn(kProxies), CaseName());

// --verbose names the proxy on each request line, its password left out.
TEST_F(Politeness, VerboseNamesTheProxyWithoutItsPassword)
{
    const TestProxy proxy("http", m_standIn.Port());
    const LoopbackSocket closed = BindLoopback();
    const Finished run = Run(Saving({"--proxy", proxy.Url("user:secret@"), "--verbose"}), LoopbackProxy(closed.port));
    EXPECT_EQ(run.status, 0) << run.err;
    const std::vector<std::string> lines = Lines(run.err);
    EXPECT_EQ(lines.size(), static_cast<std::size_t>(1 + 2 * kSongs)) << run.err;
    const std::string named = Localized(", through the proxy ", "，经过代理 ") + proxy.Url("user@") + "/";
    for (const std::string& line : lines)
        EXPECT_NE(line.find(named), std::string::npos) << line;
    EXPECT_EQ(run.err.find("secret"), std::string::npos) << run.err;
}

// --proxy "" goes straight to the server, past the environment's proxy: here a closed port of the
// album address itself, where the stand-in named by http_proxy would have answered.
TEST_F(Politeness, EmptyProxyOverridesTheEnvironment)
{
    const LoopbackSocket closed = BindLoopback();
    const std::string address = "http://127.0.0.1:" + std::to_string(closed.port) + "/music/album?id=" + kAlbum;
    const Finished run = Run({"--proxy", "", "--verbose", "--format", "links", address}, m_standIn.ProxyAddress());
    EXPECT_EQ(run.status, 4) << run.err;
    EXPECT_NE(run.err.find("127.0.0.1 port " + std::to_string(closed.port)), std::string::npos) << run.err;
    EXPECT_NE(run.err.find(Localized(", no proxy", "，不用代理")), std::string::npos) << run.err;
    EXPECT_TRUE(m_standIn.RequestCounts().empty());

    // The same address without it goes through the environment's proxy, which knows the album.
    const Finished through = Run({"--format", "links", address}, m_standIn.ProxyAddress());
    EXPECT_EQ(through.status, 0) << through.err;
}

struct BadProxyCase {
    const char* name;
    std::string url;
    std::string shown;  // as the usage error names it
};

const BadProxyCase kBadProxies[] = {
    {"SchemeOfNoProxy", "ftp://127.0.0.1:2121", "ftp://127.0.0.1:2121"},
    {"MadeUpScheme", "socks9://127.0.0.1:1080", "socks9://127.0.0.1:1080"},
    {"WithAPath", "http://127.0.0.1:3128/proxy", "http://127.0.0.1:3128/proxy"},
    {"WithAQuery", "http://127.0.0.1:3128?via=1", "http://127.0.0.1:3128?via=1"},
    {"WithoutAHost", "http://", "http://"},
    {"PortPastTheLast", "http://127.0.0.1:65536", "http://127.0.0.1:65536"},
    {"PortNotANumber", "http://127.0.0.1:port", "http://127.0.0.1:port"},
    {"BlankInTheHost", "http://proxy host:3128", "http://proxy host:3128"},
    {"LineBreak", "http://127.0.0.1:3128\nx", "http://127.0.0.1:3128?x"},
};

class BadProxies : public Politeness, public testing::WithParamInterface<BadProxyCase> {};

// A usage error of one line that names the address, before any request.
TEST_P(BadProxies, AreAUsageErrorBeforeAnyRequest)
{
    const Finished run = Run(Saving({"--proxy", GetParam().url}), m_standIn.ProxyAddress());
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.out, "");
    const std::vector<std::string> lines = Lines(run.err);
    ASSERT_EQ(lines.size(), 2u) << run.err;  // the error and the line that points to --help
    const std::string prefix = Localized("sorvane-cli: --proxy cannot use '", "sorvane-cli: --proxy 无法使用“");
    EXPECT_TRUE(lines[0].starts_with(prefix + GetParam().shown + Localized("': ", "”："))) << lines[0];
    EXPECT_TRUE(m_standIn.RequestCounts().empty());
    EXPECT_FALSE(fs::exists(m_folder));
}

INSTANTIATE_TEST_SUITE_P(Politeness, BadProxies, testing::ValuesIn(kBadProxies), CaseName());

// A song page held back by --wait is said to pause, on its --verbose line, and Ctrl-C ends the
// pause as it ends a retry wait: the run stops as interrupted, the page never asked for.
TEST_F(Politeness, PauseIsToldAndEndsOnAnInterruption)
{
    if (UnderWine())
        GTEST_SKIP() << kWineRefusesCtrlBreak;
    ChildProcess cli(SORVANE_CLI_PATH, Saving({"--wait", "3600", "--verbose"}), CliEnvironment(m_standIn.ProxyAddress()),
                     ErrorStream::Pipe);
    const std::string albumPage = "/music/album?id=" + kAlbum;
    for (int look = 0; look < 200 && !m_standIn.RequestCounts().contains(albumPage); ++look)
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    EXPECT_EQ(cli.Stop(SIGINT), 130);
    const Finished run = cli.Finish();
    const auto counts = m_standIn.RequestCounts();
    EXPECT_EQ(counts.size(), 1u);
    EXPECT_TRUE(std::regex_search(
        run.err, std::regex(Localized(R"(sorvane-cli: song page of song 1: pausing 3599\d\d\d ms before attempt 1 \(--wait\))",
                                      R"(sorvane-cli: 第 1 首歌的页面：暂停 3599\d\d\d 毫秒后进行第 1 次尝试（--wait）)"))))
        << run.err;
}

}  // namespace
