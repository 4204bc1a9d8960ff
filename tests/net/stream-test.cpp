// A streamed file through the real transfer thread from a loopback server whose answers are
// written by hand: what the sink is given (the head once, the body in order), what its refusal
// ends, and which error a broken, cut or silent answer raises. The internet layer's limits are
// the short ones (1 s without a byte is a stall).
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <exception>
#include <future>
#include <iostream>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "platform/net/StreamTransfer.h"
#include "platform/net/TransferStop.h"
#include "tests/support/CaseName.h"
#include "tests/support/Fixtures.h"
#include "tests/support/HttpExchange.h"
#include "tests/support/LoopbackServer.h"
#include "tests/support/LoopbackSocket.h"
#include "tests/support/ProxyEnvironment.h"
#include "tests/support/ThisSystem.h"

namespace {

constexpr std::string_view kRefused = "无法连接到服务器：连接被拒绝。";
constexpr std::string_view kTimedOut = "服务器没有及时响应。";
constexpr std::string_view kBroken = "读取网页时连接中断。";

// Bytes that tell where in a body they stand, `seed` apart from other bodies.
std::string PatternBody(std::size_t size, char seed = 0)
{
    std::string body;
    for (std::size_t i = 0; i < size; ++i)
        body.push_back(static_cast<char>(' ' + (i + static_cast<unsigned char>(seed) * 7) % 95));
    return body;
}

const std::string kBody = PatternBody(100'000);

// An answer that closes its connection: the status line, `headers` (each ending in CRLF), the body.
std::string Answer(const std::string& status, const std::string& headers, const std::string& body)
{
    return "HTTP/1.1 " + status + "\r\n" + headers + "Connection: close\r\n\r\n" + body;
}

std::string Length(std::size_t bytes)
{
    return "Content-Length: " + std::to_string(bytes) + "\r\n";
}

std::string Chunked(const std::string& body, bool lastChunk)
{
    return Answer("200 OK", "Transfer-Encoding: chunked\r\n", ChunkedBody(body, 7000, lastChunk));
}

// The head the sink should be given: `status` and this answer's length, then what else is set.
struct HeadOf : net::StreamHead {
    explicit HeadOf(int answerStatus, std::optional<std::uint64_t> length = std::nullopt)
    {
        status = answerStatus;
        contentLength = length;
    }
    HeadOf& Type(std::string value) { return Set(contentType, std::move(value)); }
    HeadOf& Range(std::string value) { return Set(contentRange, std::move(value)); }
    HeadOf& Etag(std::string value) { return Set(etag, std::move(value)); }
    HeadOf& Modified(std::string value) { return Set(lastModified, std::move(value)); }
    HeadOf& RetryAfter(std::string value) { return Set(retryAfter, std::move(value)); }
    HeadOf& UnreadableLength()
    {
        lengthUnreadable = true;
        return *this;
    }

private:
    HeadOf& Set(std::string& field, std::string value)
    {
        field = std::move(value);
        return *this;
    }
};

// What the sink does with what it is given.
struct SinkPlan {
    bool refuseHead = false;
    std::optional<std::size_t> refuseBodyPast = std::nullopt;  // refuses the piece that takes the body past this
};

class RecordingSink : public net::StreamSink {
public:
    explicit RecordingSink(SinkPlan plan = {}) : m_plan(plan) {}

    bool Head(const net::StreamHead& head) override
    {
        heads.push_back(head);
        if (heads.size() == 1)
            headCame.set_value();
        return !m_plan.refuseHead;
    }

    bool Body(std::string_view bytes) override
    {
        if (heads.empty() || refused)
            ++unwantedPieces;
        if (m_plan.refuseBodyPast && body.size() + bytes.size() > *m_plan.refuseBodyPast) {
            refused = true;
            return false;
        }
        body.append(bytes);
        return true;
    }

    std::vector<net::StreamHead> heads;
    std::string body;
    bool refused = false;
    int unwantedPieces = 0;  // before the head, or after a refusal
    std::promise<void> headCame;

private:
    SinkPlan m_plan;
};

// A GET of `url`, from byte `from` on when above 0.
net::StreamRequest Get(const std::string& url, std::uint64_t from = 0, const std::string& ifRange = "")
{
    return {url, from, ifRange};
}

enum class Ending { Complete, Refused, Fails };

struct StreamRun {
    Ending ending = Ending::Fails;
    std::string error;  // what() when it fails
};

StreamRun RunStream(const net::StreamRequest& request, RecordingSink& sink)
{
    try {
        const net::StreamEnd end = net::Stream(request, sink);
        return {end == net::StreamEnd::Complete ? Ending::Complete : Ending::Refused, {}};
    } catch (const std::exception& error) {
        return {Ending::Fails, error.what()};
    }
}

void ExpectSameHead(const net::StreamHead& head, const net::StreamHead& expected)
{
    EXPECT_EQ(head.status, expected.status);
    EXPECT_EQ(head.contentLength, expected.contentLength);
    EXPECT_EQ(head.contentType, expected.contentType);
    EXPECT_EQ(head.contentRange, expected.contentRange);
    EXPECT_EQ(head.etag, expected.etag);
    EXPECT_EQ(head.lastModified, expected.lastModified);
    EXPECT_EQ(head.retryAfter, expected.retryAfter);
    EXPECT_EQ(head.lengthUnreadable, expected.lengthUnreadable);
}

struct StreamCase {
    const char* name;
    std::vector<CannedReply> script;
    // {server} and {closed} stand for the authorities of the test server and of a closed port.
    net::StreamRequest request;
    SinkPlan sink;
    Ending ending;
    std::optional<net::StreamHead> head;  // the one head the sink is given; none: never called
    // Complete: what the sink kept, exactly; else it kept a prefix of this.
    std::string body;
    std::string_view failure = {};  // the sentence the error starts with
    std::string failureDetail = {};  // a part of its detail
    std::string range = {};  // the first request's Range and If-Range headers
    std::string ifRange = {};
    std::size_t requests = 1;
};

const StreamCase kStreamCases[] = {
    // Lengths that tell none: the sink hears so, whatever libcurl makes of the body.
    {"LengthThatIsNoNumber",
     {{Answer("200 OK", "Content-Length: 12ab\r\n", kBody.substr(0, 2000))}},
     Get("http://{server}/a.mp3"),
     {},
     Ending::Complete,
     HeadOf(200).UnreadableLength(),
     kBody.substr(0, 12)},  // libcurl reads "12ab" as 12 and calls 12 bytes the whole body
    {"TwoLengthsThatDisagree",
     {{Answer("200 OK", Length(2000) + Length(1000), kBody.substr(0, 2000))}},
     Get("http://{server}/a.mp3"),
     {},
     Ending::Complete,
     HeadOf(200).UnreadableLength(),
     kBody.substr(0, 1000)},  // libcurl believes the last
    {"TwoLengthsThatAgree",
     {{Answer("200 OK", Length(2000) + Length(2000), kBody.substr(0, 2000))}},
     Get("http://{server}/a.mp3"),
     {},
     Ending::Complete,
     HeadOf(200, 2000),
     kBody.substr(0, 2000)},
    {"WholeBodyOfAnnouncedLength",
     {{Answer("200 OK",
              Length(kBody.size()) + "Content-Type: audio/mpeg\r\nETag: \"e1\"\r\n"
                                     "Last-Modified: Sat, 19 Dec 2026 10:00:00 GMT\r\n",
              kBody)}},
     Get("http://{server}/a.mp3"),
     {},
     Ending::Complete,
     HeadOf(200, kBody.size()).Type("audio/mpeg").Etag("\"e1\"").Modified("Sat, 19 Dec 2026 10:00:00 GMT"),
     kBody},
    {"ChunkedBodyEndsWithItsLastChunk",
     {{Chunked(kBody, true)}},
     Get("http://{server}/a.mp3"),
     {},
     Ending::Complete,
     HeadOf(200),
     kBody},
    {"ChunkedBodyCutBeforeItsLastChunk",
     {{Chunked(kBody.substr(0, 42'000), false)}},
     Get("http://{server}/a.mp3"),
     {},
     Ending::Fails,
     HeadOf(200),
     kBody,
     kBroken},
    {"BodyEndedByAClose",
     {{Answer("200 OK", "", kBody)}},
     Get("http://{server}/a.mp3"),
     {},
     Ending::Complete,
     HeadOf(200),
     kBody},
    {"BodyCutShortOfItsLength",
     {{Answer("200 OK", Length(kBody.size()), kBody.substr(0, 40'000))}},
     Get("http://{server}/a.mp3"),
     {},
     Ending::Fails,
     HeadOf(200, kBody.size()),
     kBody,
     kBroken},
    // A server that sends more than it announced: the announced length is the body.
    {"BodyLongerThanItsLength",
     {{Answer("200 OK", Length(1000), kBody)}},
     Get("http://{server}/a.mp3"),
     {},
     Ending::Complete,
     HeadOf(200, 1000),
     kBody.substr(0, 1000)},
    {"ResetInsideTheBody",
     {{Answer("200 OK", Length(kBody.size()), kBody.substr(0, 40'000)), false, true}},
     Get("http://{server}/a.mp3"),
     {},
     Ending::Fails,
     HeadOf(200, kBody.size()),
     kBody,
     kBroken,
     "Connection reset by peer"},
    {"StallInsideTheBody",
     {{Answer("200 OK", Length(kBody.size()), kBody.substr(0, 40'000)), true}},
     Get("http://{server}/a.mp3"),
     {},
     Ending::Fails,
     HeadOf(200, kBody.size()),
     kBody,
     kTimedOut,
     "nothing arrived for 1000 ms"},
    {"SilentAfterTheRequest",
     {{"", true}},
     Get("http://{server}/a.mp3"),
     {},
     Ending::Fails,
     std::nullopt,
     "",
     kTimedOut,
     "nothing arrived for 1000 ms"},
    {"ClosedInsideTheHeaders",
     {{"HTTP/1.1 200 OK\r\nContent-Le"}},
     Get("http://{server}/a.mp3"),
     {},
     Ending::Fails,
     std::nullopt,
     "",
     kBroken},
    {"ClosedWithoutAnswer", {{""}}, Get("http://{server}/a.mp3"), {}, Ending::Fails, std::nullopt, "", kBroken},
    {"ConnectionRefused",
     {{""}},
     Get("http://{closed}/a.mp3"),
     {},
     Ending::Fails,
     std::nullopt,
     "",
     kRefused,
     {},
     {},
     {},
     0},
    {"RestOfTheFileAskedWithItsValidator",
     {{Answer("206 Partial Content", Length(1000) + "Content-Range: bytes 1000-1999/2000\r\nETag: \"e1\"\r\n",
              kBody.substr(1000, 1000))}},
     Get("http://{server}/a.mp3", 1000, "\"e1\""),
     {},
     Ending::Complete,
     HeadOf(206, 1000).Range("bytes 1000-1999/2000").Etag("\"e1\""),
     kBody.substr(1000, 1000),
     {},
     {},
     "bytes=1000-",
     "\"e1\""},
    {"RestOfTheFileAskedWithoutValidator",
     {{Answer("200 OK", Length(2000), kBody.substr(0, 2000))}},
     Get("http://{server}/a.mp3", 1000),
     {},
     Ending::Complete,
     HeadOf(200, 2000),
     kBody.substr(0, 2000),
     {},
     {},
     "bytes=1000-"},
    // A validator means nothing without an offset: the whole file is asked for.
    {"ValidatorAloneAsksForTheWholeFile",
     {{Answer("200 OK", Length(2000), kBody.substr(0, 2000))}},
     Get("http://{server}/a.mp3", 0, "\"e1\""),
     {},
     Ending::Complete,
     HeadOf(200, 2000),
     kBody.substr(0, 2000)},
    // The sink judges a 416 from its head; its page is passed on like any body.
    {"RangeNotSatisfiable",
     {{Answer("416 Range Not Satisfiable", Length(16) + "Content-Type: text/html\r\nContent-Range: bytes */2000\r\n",
              "<html>416</html>")}},
     Get("http://{server}/a.mp3", 2000, "\"e1\""),
     {},
     Ending::Complete,
     HeadOf(416, 16).Type("text/html").Range("bytes */2000"),
     "<html>416</html>",
     {},
     {},
     "bytes=2000-",
     "\"e1\""},
    {"BusyWithRetryAfter",
     {{Answer("503 Service Unavailable", Length(4) + "Retry-After: 120\r\n", "busy")}},
     Get("http://{server}/a.mp3"),
     {},
     Ending::Complete,
     HeadOf(503, 4).RetryAfter("120"),
     "busy"},
    {"OnlyTheHeadAfterARedirectIsPassedOn",
     {{Answer("302 Found", Length(5) + "Location: /b.mp3\r\n", "moved")},
      {Answer("200 OK", Length(2000) + "ETag: \"e2\"\r\n", kBody.substr(0, 2000))}},
     Get("http://{server}/a.mp3"),
     {},
     Ending::Complete,
     HeadOf(200, 2000).Etag("\"e2\""),
     kBody.substr(0, 2000),
     {},
     {},
     {},
     {},
     2},
    {"InterimAnswerIsNoHead",
     {{"HTTP/1.1 100 Continue\r\n\r\n" + Answer("200 OK", Length(2000), kBody.substr(0, 2000))}},
     Get("http://{server}/a.mp3"),
     {},
     Ending::Complete,
     HeadOf(200, 2000),
     kBody.substr(0, 2000)},
    {"HeadRefused",
     {{Answer("200 OK", Length(kBody.size()), kBody)}},
     Get("http://{server}/a.mp3"),
     {true},
     Ending::Refused,
     HeadOf(200, kBody.size()),
     ""},
    {"BodyRefusedMidway",
     {{Answer("200 OK", Length(kBody.size()), kBody)}},
     Get("http://{server}/a.mp3"),
     {false, 30'000},
     Ending::Refused,
     HeadOf(200, kBody.size()),
     kBody},
};

// Every test runs with the proxy variables aimed at a closed loopback port, exempting 127.0.0.1:
// requests to the test's own servers go straight to them, anything else is refused on the machine.
class StreamTest : public testing::Test {
protected:
    ClosedProxy m_closed;
};

class StreamCases : public StreamTest, public testing::WithParamInterface<StreamCase> {};

TEST_P(StreamCases, GiveTheSinkWhatTheAnswerHolds)
{
    const StreamCase& c = GetParam();
    if (UnderWine() && std::ranges::any_of(c.script, &CannedReply::reset))
        GTEST_SKIP() << kWineClosesInsteadOfResetting;
    LoopbackServer server(c.script);
    net::StreamRequest request = c.request;
    ReplaceAll(request.url, "{server}", server.Authority());
    ReplaceAll(request.url, "{closed}", m_closed.Authority());
    RecordingSink sink(c.sink);

    const StreamRun run = RunStream(request, sink);

    EXPECT_EQ(run.ending, c.ending) << run.error;
    if (c.head) {
        ASSERT_EQ(sink.heads.size(), 1u);
        ExpectSameHead(sink.heads[0], *c.head);
    } else {
        EXPECT_TRUE(sink.heads.empty());
    }
    EXPECT_EQ(sink.unwantedPieces, 0);
    if (c.ending == Ending::Complete)
        EXPECT_TRUE(sink.body == c.body) << sink.body.size() << " bytes";
    else
        EXPECT_EQ(c.body.substr(0, sink.body.size()), sink.body);
    if (c.ending == Ending::Fails) {
        EXPECT_TRUE(run.error.starts_with(c.failure)) << run.error;
        EXPECT_NE(run.error.find(c.failureDetail), std::string::npos) << run.error;
    }
    if (c.sink.refuseBodyPast) {
        EXPECT_TRUE(sink.refused);
        EXPECT_LE(sink.body.size(), *c.sink.refuseBodyPast);
    }
    const std::vector<std::string> requests = server.Requests();
    ASSERT_EQ(requests.size(), c.requests);
    if (!requests.empty()) {
        EXPECT_EQ(HeaderValue(requests[0], "Range"), c.range);
        EXPECT_EQ(HeaderValue(requests[0], "If-Range"), c.ifRange);
    }
}

INSTANTIATE_TEST_SUITE_P(Stream, StreamCases, testing::ValuesIn(kStreamCases), CaseName());

// The transfers share one thread: each sink is given its own answer, whole, however the pieces
// of the others come between.
TEST_F(StreamTest, SeveralAtOnceEachGetTheirOwnBody)
{
    constexpr int kStreams = 6;
    std::vector<std::string> bodies;
    std::vector<std::unique_ptr<LoopbackServer>> servers;
    for (int i = 0; i < kStreams; ++i) {
        bodies.push_back(PatternBody(300'000 + static_cast<std::size_t>(i) * 1000, static_cast<char>(i + 1)));
        servers.push_back(std::make_unique<LoopbackServer>(
            std::vector<CannedReply>{{Answer("200 OK", Length(bodies.back().size()), bodies.back())}}));
    }
    std::vector<RecordingSink> sinks(kStreams);
    std::vector<StreamRun> runs(kStreams);
    std::vector<std::thread> threads;
    for (int i = 0; i < kStreams; ++i) {
        threads.emplace_back(
            [&, i] { runs[i] = RunStream(Get("http://" + servers[i]->Authority() + "/a.mp3"), sinks[i]); });
    }
    for (std::thread& thread : threads)
        thread.join();
    for (int i = 0; i < kStreams; ++i) {
        EXPECT_EQ(runs[i].ending, Ending::Complete) << i << ": " << runs[i].error;
        EXPECT_EQ(sinks[i].heads.size(), 1u) << i;
        EXPECT_TRUE(sinks[i].body == bodies[i]) << i << ": " << sinks[i].body.size() << " bytes";
    }
}

// A transfer that waits for its server keeps no other waiting: the second starts, and ends whole,
// while the first is still under way, until its stall ends it.
TEST_F(StreamTest, AStalledTransferHoldsNoOtherBack)
{
    LoopbackServer silent({{Answer("200 OK", Length(kBody.size()), kBody.substr(0, 1000)), true}});
    LoopbackServer answering({{Answer("200 OK", Length(kBody.size()), kBody)}});
    RecordingSink stalledSink;
    std::future<void> headCame = stalledSink.headCame.get_future();
    std::future<StreamRun> stalled = std::async(
        std::launch::async, [&] { return RunStream(Get("http://" + silent.Authority() + "/a.mp3"), stalledSink); });
    headCame.wait();

    RecordingSink sink;
    const StreamRun run = RunStream(Get("http://" + answering.Authority() + "/a.mp3"), sink);

    EXPECT_EQ(stalled.wait_for(std::chrono::seconds(0)), std::future_status::timeout)
        << "the stalled transfer ended before the other";
    EXPECT_EQ(run.ending, Ending::Complete) << run.error;
    EXPECT_TRUE(sink.body == kBody) << sink.body.size() << " bytes";
    const StreamRun stalledRun = stalled.get();
    EXPECT_EQ(stalledRun.ending, Ending::Fails);
    EXPECT_TRUE(stalledRun.error.starts_with(kTimedOut)) << stalledRun.error;
}

// The stop is for the whole process: each case runs in a child of its own, which reports what it
// found on its error output and exits with 0 when all was as it should be.
class StreamStop : public StreamTest {
protected:
    void SetUp() override { GTEST_FLAG_SET(death_test_style, "threadsafe"); }
};

// A stopped transfer fails, saying it was interrupted, and not by the stall its server's silence
// would have made.
bool EndedStopped(const char* which, const StreamRun& run)
{
    if (run.ending == Ending::Fails && run.error.find("interrupted") != std::string::npos &&
        !run.error.starts_with(kTimedOut))
        return true;
    std::cerr << which << " did not end as stopped: " << static_cast<int>(run.ending) << " " << run.error << "\n";
    return false;
}

// A transfer under way ends as stopped, long before its server's silence would have made it a
// stall; one started later ends so too, and nothing of its body reaches its sink.
TEST_F(StreamStop, EndsTransfersUnderWayAndLater)
{
    EXPECT_EXIT(
        {
            LoopbackServer silent({{Answer("200 OK", Length(kBody.size()), kBody.substr(0, 1000)), true}});
            LoopbackServer answering({{Answer("200 OK", Length(kBody.size()), kBody)}});
            RecordingSink underWaySink;
            std::future<void> headCame = underWaySink.headCame.get_future();
            std::future<StreamRun> underWay = std::async(std::launch::async, [&] {
                return RunStream(Get("http://" + silent.Authority() + "/a.mp3"), underWaySink);
            });
            headCame.wait();
            net::StopEveryTransfer();
            const bool first = EndedStopped("the transfer under way", underWay.get());
            RecordingSink laterSink;
            const bool later = EndedStopped("the later transfer",
                                            RunStream(Get("http://" + answering.Authority() + "/a.mp3"), laterSink));
            if (!laterSink.body.empty())
                std::cerr << "the later transfer's sink was given " << laterSink.body.size() << " bytes\n";
            std::exit(first && later && laterSink.body.empty() ? 0 : 1);
        },
        testing::ExitedWithCode(0), "");
}

}  // namespace
