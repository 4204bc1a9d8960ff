// What the internet layer records of each request for a thread that asked: the figures a person
// reads with sorvane-cli --verbose.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "platform/net/InternetException.h"
#include "platform/net/InternetSession.h"
#include "platform/net/RequestRecord.h"
#include "platform/net/StreamTransfer.h"
#include "tests/support/CaseName.h"
#include "tests/support/Fixtures.h"
#include "tests/support/LoopbackServer.h"
#include "tests/support/LoopbackSocket.h"
#include "tests/support/ProxyEnvironment.h"
#include "text/Utf8.h"

namespace {

// The proxy variables aim at a closed loopback port, exempting 127.0.0.1: requests to the test's
// own server go straight to it, anything else is refused on the machine.
class RequestRecordTest : public testing::Test {
protected:
    // Opens `url` and reads its body, as a page fetch does, whatever fails.
    static void Fetch(const std::string& url)
    {
        CInternetSession session(u"Sorvane-Test");
        try {
            if (const auto file = session.OpenURL(text::FromUtf8(url))) {
                char buffer[1024];
                while (file->Read(buffer, sizeof buffer) > 0) {
                }
            }
        } catch (const CInternetException&) {
            // The record is what this test reads.
        }
    }

    ClosedProxy m_closed;
};

struct RecordCase {
    const char* name;
    std::vector<CannedReply> script;
    // {server} and {closed} stand for the authorities of the test server and of a closed port.
    std::string url;
    std::string address;  // as sent
    int status;
    std::uint64_t bytes;
    bool failed;
    net::ConnectionUse connection;
};

const RecordCase kRecords[] = {
    {"PageAnswered",
     {CannedReply::Page("hello")},
     "http://{server}/album?id=B1",
     "http://{server}/album?id=B1",
     200,
     5,
     false,
     net::ConnectionUse::New},
    {"ErrorStatusIsAnAnswer",
     {CannedReply::Page("no such album", "404 Not Found")},
     "http://{server}/gone",
     "http://{server}/gone",
     404,
     13,
     false,
     net::ConnectionUse::New},
    {"AddressAsSentNotAsPasted",
     {CannedReply::Page("pasted")},
     " http://{server}/al\tbum?id=B1\r\n",
     "http://{server}/album?id=B1",
     200,
     6,
     false,
     net::ConnectionUse::New},
    {"RefusedMadeNoConnection", {{""}}, "http://{closed}/", "http://{closed}/", 0, 0, true, net::ConnectionUse::None},
    {"ClosedWithoutAnswer", {{""}}, "http://{server}/", "http://{server}/", 0, 0, true, net::ConnectionUse::New},
    {"CutInsideBody",
     {{"HTTP/1.1 200 OK\r\nContent-Length: 100\r\n\r\nonly ten b"}},
     "http://{server}/",
     "http://{server}/",
     200,
     10,
     true,
     net::ConnectionUse::New},
};

class PageRecords : public RequestRecordTest, public testing::WithParamInterface<RecordCase> {};

TEST_P(PageRecords, TellWhatWasAskedAndWhatCameBack)
{
    const RecordCase& c = GetParam();
    LoopbackServer server(c.script);
    const auto authorities = [&](std::string text) {
        ReplaceAll(text, "{server}", server.Authority());
        ReplaceAll(text, "{closed}", m_closed.Authority());
        return text;
    };
    net::RequestRecording recording;
    Fetch(authorities(c.url));
    ASSERT_TRUE(recording.Last());
    const net::RequestRecord& request = *recording.Last();
    EXPECT_EQ(request.method, "GET");
    EXPECT_EQ(request.address, authorities(c.address));
    EXPECT_EQ(request.status, c.status);
    EXPECT_EQ(request.bytes, c.bytes);
    EXPECT_EQ(!request.error.empty(), c.failed) << request.error;
    EXPECT_EQ(request.connection, c.connection);
}

INSTANTIATE_TEST_SUITE_P(Cases, PageRecords, testing::ValuesIn(kRecords), CaseName());

// Each recording hears the requests of its own thread while it is the newest there: one made in
// the meantime keeps them, and another thread's requests reach neither.
TEST_F(RequestRecordTest, RecordingsHearTheirOwnThreadOnly)
{
    LoopbackServer server({CannedReply::Page("ok")});
    const std::string url = "http://" + server.Authority() + "/";
    net::RequestRecording outer;
    {
        net::RequestRecording inner;
        Fetch(url + "inner");
        ASSERT_TRUE(inner.Last());
        EXPECT_EQ(inner.Last()->address, url + "inner");
    }
    EXPECT_FALSE(outer.Last());
    std::thread([&] { Fetch(url + "elsewhere"); }).join();
    EXPECT_FALSE(outer.Last());
    Fetch(url + "outer");
    ASSERT_TRUE(outer.Last());
    EXPECT_EQ(outer.Last()->address, url + "outer");
}

class AcceptingSink : public net::StreamSink {
public:
    explicit AcceptingSink(bool acceptsHead) : m_acceptsHead(acceptsHead) {}
    bool Head(const net::StreamHead&) override { return m_acceptsHead; }
    bool Body(std::string_view) override { return true; }

private:
    bool m_acceptsHead;
};

// A streamed file is recorded as a page is; a body its sink refused is no failed transfer.
TEST_F(RequestRecordTest, StreamedFilesAreRecorded)
{
    for (const bool accepted : {true, false}) {
        LoopbackServer server({CannedReply::Page("file bytes")});
        const std::string url = "http://" + server.Authority() + "/a.mp3";
        AcceptingSink sink(accepted);
        net::RequestRecording recording;
        EXPECT_EQ(net::Stream({.url = url}, sink), accepted ? net::StreamEnd::Complete : net::StreamEnd::Refused);
        ASSERT_TRUE(recording.Last());
        EXPECT_EQ(recording.Last()->address, url);
        EXPECT_EQ(recording.Last()->status, 200);
        EXPECT_EQ(recording.Last()->bytes, accepted ? 10u : 0u);
        EXPECT_EQ(recording.Last()->error, "");
        EXPECT_EQ(recording.Last()->connection, net::ConnectionUse::New);
    }
}

}  // namespace
