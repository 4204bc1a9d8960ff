#include <gtest/gtest.h>

#include <array>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "platform/net/CurlTransport.h"
#include "platform/net/InternetException.h"
#include "platform/net/InternetSession.h"
#include "tests/support/ShortLimits.h"
#include "tests/support/CaseName.h"
#include "tests/support/Fixtures.h"
#include "tests/support/HttpExchange.h"
#include "tests/support/LoopbackServer.h"
#include "tests/support/LoopbackSocket.h"
#include "tests/support/ProxyEnvironment.h"
#include "text/Utf8.h"

namespace {

struct Fetched {
    std::string body;
    // Empty when Read came to its end by returning 0; otherwise the text of the exception that
    // ended the reading.
    std::optional<std::string> readError;
};

// Reads the whole body in 1024-byte pieces, as the extraction does.
Fetched ReadAll(CStdioFile& file)
{
    // Declared outside the try so that the bytes appended before a failing Read are still returned
    // along with the error.
    Fetched fetched;
    std::array<char, 1024> buffer{};
    try {
        // Only `count` bytes are appended, since a piece may be short: with full pieces, 10,000
        // bytes arrive as nine of 1024 and one of 784.
        while (const unsigned count = file.Read(buffer.data(), buffer.size()))
            fetched.body.append(buffer.data(), count);
    } catch (const CInternetException& error) {
        fetched.readError = error.what();
    }
    return fetched;
}

// Printable ASCII from the blank to '~', starting over every 95 bytes. A 1024-byte piece is no
// multiple of 95 (1024 % 95 is 74), so a piece lost, repeated or swapped shifts the pattern and
// the comparison fails.
std::string PatternBody(std::size_t size)
{
    std::string body;
    for (std::size_t i = 0; i < size; ++i)
        body.push_back(static_cast<char>(' ' + i % 95));
    return body;
}

// Every test runs with the proxy variables aimed at a closed loopback port, exempting 127.0.0.1:
// requests to the test's own server go straight to it, anything else is refused on the machine.
class CurlTransportTest : public testing::Test {
protected:
    // Its Authority() also fills in {closed} in the table's addresses.
    ClosedProxy m_closed;
};

// The step at which an exchange ends: OpenFails means OpenURL itself throws, ReadFails means it
// returns a file and a later Read throws.
enum class Outcome { Opens, OpenFails, ReadFails };

struct ExchangeCase {
    const char* name;
    // An empty reply closes the connection without an answer; `true` as the second value holds it
    // open in silence, so that the client's time limit ends the exchange. The last reply serves
    // further requests too, which is how one redirect makes an endless loop.
    std::vector<CannedReply> script;
    // {server} and {closed} stand for the authorities of the test server and of a closed port.
    std::string url;
    Outcome outcome;
    // Opens: the body exactly. ReadFails: the bytes read before the failure are a prefix of it.
    std::string body;
    // What the server must have received, in order and with nothing more. An empty list means that
    // the address has to fail without any request reaching the server.
    std::vector<std::string> requestLines;
    bool viaProxy = false;
};

// Eleven requests: the first one and ten followed redirects. The redirect that answers the
// eleventh is not followed, and the open fails.
std::vector<std::string> FollowedLoop()
{
    std::vector<std::string> lines{"GET / HTTP/1.1"};
    lines.insert(lines.end(), 10, "GET /again HTTP/1.1");
    return lines;
}

// The body limit in kShortLimits must lie between two rows: the 10,000 bytes of
// PageReadAcrossManyPieces have to fit, the 20,000 of BodyOverLimit must not. An HTTP error status
// is no failure here: the 404 page opens and reads like any other.
const ExchangeCase kExchanges[] = {
    {"PageReadAcrossManyPieces",
     {CannedReply::Page(PatternBody(10'000))},
     "http://{server}/album",
     Outcome::Opens,
     PatternBody(10'000),
     {"GET /album HTTP/1.1"}},
    {"NotFoundPageIsItsBody",
     {CannedReply::Page("no such album", "404 Not Found")},
     "http://{server}/gone",
     Outcome::Opens,
     "no such album",
     {"GET /gone HTTP/1.1"}},
    {"RedirectFollowed",
     {CannedReply::Redirect("/next"), CannedReply::Page("here")},
     "http://{server}/",
     Outcome::Opens,
     "here",
     {"GET / HTTP/1.1", "GET /next HTTP/1.1"}},
    {"RedirectToFileRefused",
     {CannedReply::Redirect("file:///etc/passwd")},
     "http://{server}/",
     Outcome::OpenFails,
     "",
     {"GET / HTTP/1.1"}},
    {"EndlessRedirectsStopAfterTen",
     {CannedReply::Redirect("/again")},
     "http://{server}/",
     Outcome::OpenFails,
     "",
     FollowedLoop()},
    {"ProxyReceivesTheRequest",
     {CannedReply::Page("proxied")},
     "http://www.example.invalid/x",
     Outcome::Opens,
     "proxied",
     {"GET http://www.example.invalid/x HTTP/1.1"},
     true},
    {"ConnectionRefused", {{""}}, "http://{closed}/", Outcome::OpenFails, "", {}},
    {"ClosedWithoutAnswer", {{""}}, "http://{server}/", Outcome::OpenFails, "", {"GET / HTTP/1.1"}},
    {"ClosedInsideHeaders",
     {{"HTTP/1.1 200 OK\r\nContent-Le"}},
     "http://{server}/",
     Outcome::OpenFails,
     "",
     {"GET / HTTP/1.1"}},
    {"SilentServer", {{"", true}}, "http://{server}/", Outcome::OpenFails, "", {"GET / HTTP/1.1"}},
    // An address copied from a chat or a document, read as a browser reads it.
    {"TrailingLineBreakDropped",
     {CannedReply::Page("pasted")},
     "http://{server}/album?id=B1\r\n",
     Outcome::Opens,
     "pasted",
     {"GET /album?id=B1 HTTP/1.1"}},
    {"TrailingBlankDropped",
     {CannedReply::Page("pasted")},
     "http://{server}/album?id=B1 ",
     Outcome::Opens,
     "pasted",
     {"GET /album?id=B1 HTTP/1.1"}},
    {"LeadingBlankDropped",
     {CannedReply::Page("pasted")},
     " \thttp://{server}/album?id=B1",
     Outcome::Opens,
     "pasted",
     {"GET /album?id=B1 HTTP/1.1"}},
    {"TabAndLineBreakInsideRemoved",
     {CannedReply::Page("pasted")},
     "http://{server}/al\tbum?id=\r\nB1",
     Outcome::Opens,
     "pasted",
     {"GET /album?id=B1 HTTP/1.1"}},
    {"MalformedAfterReadingStillFails", {{""}}, " not a url\r\n", Outcome::OpenFails, "", {}},
    {"BlankInsideStillFails", {{""}}, "http://{server}/al bum", Outcome::OpenFails, "", {}},
    {"UnsupportedScheme", {{""}}, "gopher://{server}/", Outcome::OpenFails, "", {}},
    {"NotAnAddress", {{""}}, "not a url", Outcome::OpenFails, "", {}},
    {"EmptyAddress", {{""}}, "", Outcome::OpenFails, "", {}},
    {"CutInsideBody",
     {{"HTTP/1.1 200 OK\r\nContent-Length: 100\r\n\r\nonly ten b"}},
     "http://{server}/",
     Outcome::ReadFails,
     "only ten b",
     {"GET / HTTP/1.1"}},
    {"StalledInsideBody",
     {{"HTTP/1.1 200 OK\r\nContent-Length: 10\r\n\r\nabc", true}},
     "http://{server}/",
     Outcome::ReadFails,
     "abc",
     {"GET / HTTP/1.1"}},
    {"BodyOverLimit",
     {CannedReply::Page(PatternBody(20'000))},
     "http://{server}/",
     Outcome::ReadFails,
     PatternBody(20'000),
     {"GET / HTTP/1.1"}},
};

// The fixture already derives from testing::Test, so the parameter comes from WithParamInterface;
// TestWithParam would add a second Test base.
class CurlExchangeTest : public CurlTransportTest, public testing::WithParamInterface<ExchangeCase> {};

TEST_P(CurlExchangeTest, AnswersAsScripted)
{
    const ExchangeCase& exchange = GetParam();
    LoopbackServer server(exchange.script);
    // Lives at function scope so that the setting outlasts the `if` and is in force during the
    // request. The proxied row asks for a host under .invalid, a reserved domain that never
    // resolves, so only the proxy can have answered it.
    std::optional<ProxyEnvironment> proxyToServer;
    if (exchange.viaProxy)
        proxyToServer.emplace(LoopbackProxy(server.Port()), "");
    // A copy, because ReplaceAll edits in place and the table is const. The server has to be
    // running by now, as its port is part of the address.
    std::string url = exchange.url;
    ReplaceAll(url, "{server}", server.Authority());
    ReplaceAll(url, "{closed}", m_closed.Authority());

    // Locals are destroyed in reverse order, so the transport outlives both the session and the
    // scope that installed it.
    net::CurlTransport transport(kShortLimits);
    net::ScopedTransport scoped(transport);
    CInternetSession session(u"Sorvane-Test");
    if (exchange.outcome == Outcome::OpenFails) {
        EXPECT_THROW(session.OpenURL(text::FromUtf8(url)), CInternetException);
    } else {
        const auto file = session.OpenURL(text::FromUtf8(url));
        ASSERT_NE(file, nullptr);
        const std::size_t length = file->GetLength();  // known before the first read
        const Fetched fetched = ReadAll(*file);
        if (exchange.outcome == Outcome::Opens) {
            EXPECT_EQ(fetched.readError, std::nullopt);
            EXPECT_EQ(fetched.body, exchange.body);
        } else {
            EXPECT_NE(fetched.readError, std::nullopt);
            // substr stops at the end of the expected body, so reading more than that fails as
            // well as reading something different.
            EXPECT_EQ(exchange.body.substr(0, fetched.body.size()), fetched.body);
        }
        // The bytes that arrived, all of which are read before a failure is raised.
        EXPECT_EQ(length, fetched.body.size());
        file->Close();
        EXPECT_EQ(file->GetLength(), 0u);
    }
    // Checked after a failed open too: a refused redirect must still show the request that led to
    // it, and no other.
    EXPECT_EQ(server.RequestLines(), exchange.requestLines);
}

INSTANTIATE_TEST_SUITE_P(Cases, CurlExchangeTest, testing::ValuesIn(kExchanges), CaseName());

TEST_F(CurlTransportTest, SendsTheSessionAgent)
{
    LoopbackServer server({CannedReply::Page("ok")});
    net::CurlTransport transport(kShortLimits);
    net::ScopedTransport scoped(transport);
    CInternetSession session(u"Sorvane-Test/1.0 (\u00e9t\u00e9)");
    // The returned file is dropped unread; the request's headers are all this test looks at.
    session.OpenURL(text::FromUtf8("http://" + server.Authority() + "/"));
    ASSERT_EQ(server.Requests().size(), 1u);
    // The agent is given as UTF-16 and must be sent as UTF-8: each U+00E9 becomes the two bytes C3
    // A9.
    EXPECT_EQ(HeaderValue(server.Requests()[0], "User-Agent"), "Sorvane-Test/1.0 (\xc3\xa9t\xc3\xa9)");
}

TEST_F(CurlTransportTest, DefaultSessionSendsTheExecutableName)
{
    LoopbackServer server({CannedReply::Page("ok")});
    // No agent is named and no transport installed, so the defaults of both are under test.
    CInternetSession session;
    session.OpenURL(text::FromUtf8("http://" + server.Authority() + "/"));
    ASSERT_EQ(server.Requests().size(), 1u);
    EXPECT_EQ(HeaderValue(server.Requests()[0], "User-Agent"), SORVANE_TEST_EXECUTABLE_NAME);
}

TEST_F(CurlTransportTest, OpensALocalFile)
{
    const std::string path = testing::TempDir() + "sorvane-net-file.txt";
    // The temporary stream is destroyed at the end of this statement, which flushes and closes the
    // file before OpenURL reads it.
    std::ofstream(path, std::ios::binary) << "local bytes";
    net::CurlTransport transport(kShortLimits);
    net::ScopedTransport scoped(transport);
    CInternetSession session(u"Sorvane-Test");
    const auto file = session.OpenURL(text::FromUtf8("file://" + path));
    ASSERT_NE(file, nullptr);
    EXPECT_EQ(ReadAll(*file).body, "local bytes");
}

}  // namespace
