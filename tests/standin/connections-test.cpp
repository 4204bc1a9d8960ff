// What connections cost the stand-in's clients, and what it counts of them: a connect latency paid
// once per connection, connections kept alive for many requests, and /__stats's "connections" and
// "bytesSent".
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <sys/socket.h>

#include <chrono>
#include <sstream>
#include <string>
#include <thread>

#include "standin/CatalogueFile.h"
#include "standin/SongPage.h"
#include "standin/StandinServer.h"
#include "tests/standin/SongPageAddress.h"
#include "tests/support/CaseName.h"
#include "tests/support/HttpExchange.h"
#include "tests/support/LoopbackSocket.h"

namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

// Sent as an absolute URL in the request line; /__stats counts it under its path and query alone.
constexpr const char* kAlbum = "http://www.google.cn/music/album?id=B65d782a644a84a7e";

// One connection to the server on which request after request is sent, each answer read whole
// (by its Content-Length) before the next request.
class KeptAliveConnection {
public:
    // Connects at once, so a test that starts its clock after construction does not time the
    // connect call itself.
    explicit KeptAliveConnection(int port) : m_socket(ConnectLoopback(port)) {}

    // The whole answer, head and body, as it came over the wire.
    std::string Get(std::string_view target)
    {
        // No Connection header: HTTP/1.1 keeps the connection open by default, which the next Get
        // relies on.
        const std::string request = "GET " + std::string(target) + " HTTP/1.1\r\nHost: www.google.cn\r\n\r\n";
        if (!SendAll(m_socket.Get(), request))
            throw std::runtime_error("send failed");
        // The head may arrive in several pieces, or its first bytes may already be here from an
        // earlier receive, so the buffer is searched before anything is read.
        while (m_received.find("\r\n\r\n") == std::string::npos)
            ReceiveMore();
        const std::size_t headEnd = m_received.find("\r\n\r\n") + 4;
        // Counts head and body together: a head of 120 bytes with Content-Length 30 gives 150.
        // std::stoul throws on a value without digits, so only answers that announce their length
        // can be read here.
        const std::size_t length = headEnd + std::stoul(HeaderValue(m_received.substr(0, headEnd), "Content-Length"));
        while (m_received.size() < length)
            ReceiveMore();
        std::string answer = m_received.substr(0, length);
        // Removes this answer alone. Bytes that arrived beyond it stay as the start of the next
        // one.
        m_received.erase(0, length);
        return answer;
    }

private:
    void ReceiveMore()
    {
        char buffer[4096];
        const ssize_t got = ::recv(m_socket.Get(), buffer, sizeof buffer, 0);
        // Zero is the server's orderly close, a negative value an error. Both must throw, or the
        // loops in Get would spin without ever getting their bytes.
        if (got <= 0)
            throw std::runtime_error("the server closed the connection");
        m_received.append(buffer, static_cast<std::size_t>(got));
    }

    FileDescriptor m_socket;
    // Received but not yet returned; between calls to Get it begins at the start of an answer.
    std::string m_received;
};

// Takes the answer with its head, as KeptAliveConnection and ExchangeRaw return it. What HttpGet
// returns is already taken apart, so its body is parsed directly.
nlohmann::json Stats(const std::string& answer)
{
    return nlohmann::json::parse(ParseHttpAnswer(answer).body);
}

// Every test builds a server of its own from this catalogue, so the counts it checks start from
// nothing and include only its own requests.
class ConnectionsTest : public testing::Test {
protected:
    const standin::Catalogue m_catalogue = standin::LoadCatalogue(SORVANE_STANDIN_CATALOGUE);
};

TEST_F(ConnectionsTest, ChargesTheConnectLatencyOncePerConnection)
{
    constexpr auto kConnectLatency = 300ms;
    // Port 0 lets the system choose a free port, which Port() then tells. The plain latency is
    // zero, so only the connect latency can slow an answer.
    const standin::StandinServer server(m_catalogue, 0, 0ms, kConnectLatency);
    KeptAliveConnection connection(server.Port());

    auto start = Clock::now();
    EXPECT_EQ(ParseHttpAnswer(connection.Get(kAlbum)).status, 200);
    const auto first = Clock::now() - start;
    start = Clock::now();
    // Charged per request, the latency would make these three take at least 900 ms against some
    // 300 ms for the first alone.
    for (int request = 0; request < 3; ++request)
        EXPECT_EQ(ParseHttpAnswer(connection.Get(kAlbum)).status, 200);
    const auto threeMore = Clock::now() - start;

    EXPECT_GE(first, kConnectLatency);
    EXPECT_LT(threeMore, first) << "a request on the kept-alive connection paid the connect latency again";
    // Asked on the same connection, so the question itself adds none to the count.
    EXPECT_EQ(Stats(connection.Get("/__stats"))["connections"], 1);
}

TEST_F(ConnectionsTest, ConnectLatencyComesOnTopOfTheLatency)
{
    constexpr auto kLatency = 200ms;
    constexpr auto kConnectLatency = 200ms;
    const standin::StandinServer server(m_catalogue, 0, kLatency, kConnectLatency);
    // Started before HttpGet, which opens the connection, so both waits fall within the measured
    // time. Were they to overlap, about 200 ms would pass instead of 400 ms.
    const auto start = Clock::now();
    EXPECT_EQ(HttpGet(server.Port(), kAlbum).status, 200);
    EXPECT_GE(Clock::now() - start, kLatency + kConnectLatency);
}

struct ConnectionCountCase {
    const char* name;
    int requests;
    bool keptAlive;  // all requests on one connection, else each on a fresh one
    int connections;  // as /__stats counts them, asked on a connection of its own when not kept alive
};

class ConnectionCountTest : public ConnectionsTest, public testing::WithParamInterface<ConnectionCountCase> {};

TEST_P(ConnectionCountTest, CountsTheConnectionsAccepted)
{
    const standin::StandinServer server(m_catalogue, 0);
    const ConnectionCountCase& c = GetParam();
    nlohmann::json stats;
    if (c.keptAlive) {
        KeptAliveConnection connection(server.Port());
        for (int request = 0; request < c.requests; ++request)
            ASSERT_EQ(ParseHttpAnswer(connection.Get(kAlbum)).status, 200) << "request " << request;
        // Must go over the connection already open: a fresh one would make the count 2.
        stats = Stats(connection.Get("/__stats"));
    } else {
        for (int request = 0; request < c.requests; ++request)
            ASSERT_EQ(HttpGet(server.Port(), kAlbum).status, 200) << "request " << request;
        // This request opens one more connection, hence 13 for 12 fresh requests.
        stats = nlohmann::json::parse(HttpGet(server.Port(), "/__stats").body);
    }
    EXPECT_EQ(stats["connections"], c.connections);
    EXPECT_EQ(stats["/music/album?id=B65d782a644a84a7e"], c.requests);
}

// httplib's own default would close a kept-alive connection after its fifth request.
INSTANTIATE_TEST_SUITE_P(Requests, ConnectionCountTest,
                         testing::Values(ConnectionCountCase{"OneKeptAlive", 1, true, 1},
                                         ConnectionCountCase{"ManyKeptAlive", 150, true, 1},
                                         ConnectionCountCase{"OneFresh", 1, false, 2},
                                         ConnectionCountCase{"ManyFresh", 12, false, 13}),
                         CaseName());

// An answer from /__stats cannot include its own bytes, so each count is compared with the sizes
// of the answers before it. With 5000 bytes received and a first stats answer of 300, the second
// reports 5300.
TEST_F(ConnectionsTest, CountsEveryByteSentOnAKeptAliveConnection)
{
    const standin::StandinServer server(m_catalogue, 0);
    KeptAliveConnection connection(server.Port());
    std::size_t received = 0;
    for (const char* target : {kAlbum, "http://www.google.cn/music/top100/musicdownload?id=S65d782a644a84a01",
                               "http://file1.top100.cn/201108/65d782a644a84a01.mp3", "/nothing"})
        received += connection.Get(target).size();
    const std::string stats = connection.Get("/__stats");
    EXPECT_EQ(Stats(stats)["bytesSent"], received);
    // The resetting answer still reports the counts from before the reset, while its own bytes
    // fall into the new count, as the next answer shows.
    const std::string beforeReset = connection.Get("/__stats?reset=1");
    EXPECT_EQ(Stats(beforeReset)["bytesSent"], received + stats.size());
    const nlohmann::json afterReset = Stats(connection.Get("/__stats"));
    EXPECT_EQ(afterReset["bytesSent"], beforeReset.size());
    // The connection in use was accepted before the reset, and staying open does not count it
    // again.
    EXPECT_EQ(afterReset["connections"], 0);
}

// A file the client does not read yet: the kernel would take most of it into the stand-in's
// socket buffer at once, but only what reached the client counts, as on a network. Once the
// client has read it all, every byte counts.
TEST_F(ConnectionsTest, CountsBytesOnceTheyLeaveTheSocketBuffer)
{
    constexpr std::size_t kFileBytes = 1 << 20;
    const standin::StandinServer server(m_catalogue, 0);
    const FileDescriptor client = ConnectLoopback(server.Port());
    ASSERT_TRUE(SendAll(client.Get(), "GET http://file3.top100.cn/download-1mb/00001.mp3 HTTP/1.1\r\nHost: x\r\n\r\n"));
    // Gives the server time to fill the socket buffers while the client reads nothing.
    std::this_thread::sleep_for(200ms);
    // On a second connection, since the first has the unread file ahead of any other answer. Kept
    // raw because its full size enters the final sum.
    const std::string early =
        ExchangeRaw(server.Port(), "GET /__stats HTTP/1.1\r\nHost: x\r\nConnection: close\r\n\r\n");
    EXPECT_LT(Stats(early)["bytesSent"].get<std::size_t>(), kFileBytes / 2);

    // The limit of twice the file's size leaves room for the head as well as the body.
    const PartialReceipt file = ReceiveUntilQuiet(client.Get(), 500ms, 2 * kFileBytes);
    ASSERT_GT(file.received.size(), kFileBytes);
    const nlohmann::json stats = nlohmann::json::parse(HttpGet(server.Port(), "/__stats").body);
    EXPECT_EQ(stats["bytesSent"], file.received.size() + early.size());
}

// Answers that end their connection: httplib's, cut short, and written around it.
struct ClosingAnswerCase {
    const char* name;
    const char* songId;
};

class ClosingAnswerBytesTest : public ConnectionsTest, public testing::WithParamInterface<ClosingAnswerCase> {};

TEST_P(ClosingAnswerBytesTest, CountsTheBytesTheClientReceived)
{
    const standin::StandinServer server(m_catalogue, 0);
    // The size of what arrived is the measure, not the announced length, so an answer cut short is
    // held to the same rule as a whole one.
    const std::string received = ExchangeRaw(server.Port(), "GET " + std::string(kSongPage) + GetParam().songId +
                                                                " HTTP/1.1\r\nHost: x\r\nConnection: close\r\n\r\n");
    const nlohmann::json stats = nlohmann::json::parse(HttpGet(server.Port(), "/__stats").body);
    EXPECT_EQ(stats["bytesSent"], received.size());
    // One connection for the song page, one for the stats.
    EXPECT_EQ(stats["connections"], 2);
}

INSTANTIATE_TEST_SUITE_P(Songs, ClosingAnswerBytesTest,
                         testing::Values(ClosingAnswerCase{"Whole", "S65d782a644a84a01"},
                                         ClosingAnswerCase{"Cut", "Sbodycutmidstream"},
                                         ClosingAnswerCase{"ManyHeaderLines", "Stenthousandhead2"},
                                         ClosingAnswerCase{"Dropped", "Sconnectionclosed"}),
                         CaseName());

TEST(DripTest, AnnouncesTheWholePageThenSendsOneByteAtATime)
{
    constexpr auto kInterval = 100ms;
    // A catalogue of its own, with one song whose drip=100 matches kInterval.
    std::istringstream text("album Bdripalbum0000001 normal Drip\n"
                            "song Sdripsong00000001 drip=100 http://file1.top100.cn/drip/1.mp3 Slow\n");
    const standin::Catalogue catalogue = standin::ParseCatalogue(text);
    const standin::StandinServer server(catalogue, 0);
    const FileDescriptor socket = ConnectLoopback(server.Port());
    ASSERT_TRUE(SendAll(socket.Get(), "GET " + std::string(kSongPage) +
                                          "Sdripsong00000001 HTTP/1.1\r\nHost: x\r\nConnection: close\r\n\r\n"));

    const auto start = Clock::now();
    std::string received;
    constexpr std::size_t kBodyBytes = 3;
    // The search for the head's end comes first, so the sum is never formed from npos. With that
    // end found at 146, reading goes on until 153 bytes are there.
    while (received.find("\r\n\r\n") == std::string::npos ||
           received.size() < received.find("\r\n\r\n") + 4 + kBodyBytes) {
        const PartialReceipt more = ReceiveUntilQuiet(socket.Get(), 1000ms, 1);
        // Most of the page is still to come, so the connection has to be open after each receipt.
        ASSERT_TRUE(more.open);
        ASSERT_FALSE(more.received.empty()) << "nothing for a second";
        received += more.received;
    }
    const HttpAnswer answer = ParseHttpAnswer(received);
    const std::string page = standin::SongPage(*catalogue.FindSong("Sdripsong00000001"));
    EXPECT_EQ(answer.Header("Content-Length"), std::to_string(page.size()));
    // Exactly three bytes: had more arrived together with the third, the body would be longer and
    // this would fail.
    EXPECT_EQ(answer.body, page.substr(0, kBodyBytes));
    // Three bytes take at least 300 ms from the request, so the first byte has its interval too.
    EXPECT_GE(Clock::now() - start, kBodyBytes * kInterval);
}

}  // namespace
