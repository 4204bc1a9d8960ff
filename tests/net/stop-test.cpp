// A stop (StopEveryTransfer) ends a page fetch and a file transfer, under way or asked for after it,
// in its one form: net::Stopped, never a CInternetException that a retry would take for a failed
// attempt. The request it cut short is still recorded, with the layer's text for a stop. The stop
// lasts as long as the process, so these cases have a program of their own; CTest runs each case
// in a process of its own, and a case run after another in one process is held to what a fetch
// asked for after the stop gives.
#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <string>
#include <thread>

#include "platform/net/CurlTransport.h"
#include "platform/net/InternetException.h"
#include "platform/net/InternetSession.h"
#include "platform/net/RequestRecord.h"
#include "platform/net/StreamTransfer.h"
#include "platform/net/TransferStop.h"
#include "tests/support/CaseName.h"
#include "tests/support/LoopbackServer.h"
#include "tests/support/ProxyEnvironment.h"
#include "text/Utf8.h"

namespace {

// Only the stop may end these transfers: a fault would fail them on the stall clock, a minute on.
constexpr net::CurlLimits kStopOnlyLimits{std::chrono::milliseconds(2000), std::chrono::seconds(60), 1 << 20, 0,
                                          std::chrono::seconds(0)};

// The request's record speaks the command line's language, English here.
constexpr std::string_view kStoppedSentence = "The transfer was interrupted.";

enum class Through { Page, File };

enum class StopAt {
    BeforeTheFetch,
    OnTheRequest,  // once the server has the request
    InsideTheBody,  // a file's, as its first bytes reach the sink
};

// A file's sink that keeps what it was given, and stops the transfers on the first bytes when told.
class KeepingSink : public net::StreamSink {
public:
    explicit KeepingSink(bool stopInBody) : m_stopInBody(stopInBody) {}

    bool Head(const net::StreamHead& head) override
    {
        m_status = head.status;
        return true;
    }
    bool Body(std::string_view bytes) override
    {
        m_body.append(bytes);
        if (m_stopInBody)
            net::StopEveryTransfer();
        return true;
    }

    bool m_stopInBody;
    int m_status = 0;
    std::string m_body;
};

// What one fetch ended with.
struct Ending {
    bool stopped = false;
    std::optional<std::string> error;  // a CInternetException's text, which a stop must never be
};

Ending Fetch(Through through, const std::string& url, KeepingSink& sink)
{
    Ending ending;
    try {
        if (through == Through::File) {
            net::Stream({url, 0, {}}, sink);
        } else {
            net::CurlTransport transport(kStopOnlyLimits);
            net::ScopedTransport scoped(transport);
            CInternetSession session(u"Sorvane-Test");
            if (const auto file = session.OpenURL(text::FromUtf8(url))) {
                char buffer[1024];
                while (file->Read(buffer, sizeof buffer) > 0) {
                }
            }
        }
    } catch (const net::Stopped&) {
        ending.stopped = true;
    } catch (const CInternetException& error) {
        ending.error = error.what();
    }
    return ending;
}

struct StopCase {
    const char* name;
    Through through;
    CannedReply reply;
    StopAt stopAt;
    bool recorded;  // the request is recorded: it was under way
    std::string bodyKept;  // what a file's sink was given before the stop
};

const std::string kHeadThenSilence = "HTTP/1.1 200 OK\r\nContent-Type: audio/mpeg\r\nContent-Length: 100\r\n\r\nfirst";

const StopCase kStopCases[] = {
    {"PageWaitingForItsAnswer", Through::Page, {"", true}, StopAt::OnTheRequest, true, ""},
    {"PageWithItsBodyUnderWay", Through::Page, {kHeadThenSilence, true}, StopAt::OnTheRequest, true, ""},
    {"PageAskedForAfterIt", Through::Page, {"", true}, StopAt::BeforeTheFetch, true, ""},
    {"FileWaitingForItsAnswer", Through::File, {"", true}, StopAt::OnTheRequest, true, ""},
    {"FileInsideItsBody", Through::File, {kHeadThenSilence, true}, StopAt::InsideTheBody, true, "first"},
    // A file asked for once stopped is never asked of the server.
    {"FileAskedForAfterIt", Through::File, {"", true}, StopAt::BeforeTheFetch, false, ""},
};

class StopEnds : public testing::TestWithParam<StopCase> {
protected:
    ClosedProxy m_proxies;
};

TEST_P(StopEnds, WithStoppedAlone)
{
    StopCase c = GetParam();
    if (net::EveryTransferStopped()) {
        c.stopAt = StopAt::BeforeTheFetch;
        c.recorded = c.through == Through::Page;
        c.bodyKept.clear();
    }
    LoopbackServer server({c.reply});
    const std::string url = "http://" + server.Authority() + "/a.mp3";
    if (c.stopAt == StopAt::BeforeTheFetch)
        net::StopEveryTransfer();
    std::jthread stopper;
    if (c.stopAt == StopAt::OnTheRequest) {
        stopper = std::jthread([&server](std::stop_token done) {
            while (server.Requests().empty() && !done.stop_requested())
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
            net::StopEveryTransfer();
        });
    }
    net::RequestRecording recording;
    KeepingSink sink(c.stopAt == StopAt::InsideTheBody);

    const Ending ending = Fetch(c.through, url, sink);
    EXPECT_TRUE(ending.stopped);
    EXPECT_EQ(ending.error, std::nullopt);
    ASSERT_EQ(recording.Last().has_value(), c.recorded);
    if (c.recorded)
        EXPECT_TRUE(recording.Last()->error.starts_with(kStoppedSentence)) << recording.Last()->error;
    else
        EXPECT_TRUE(server.Requests().empty());
    EXPECT_EQ(sink.m_body, c.bodyKept);
}

INSTANTIATE_TEST_SUITE_P(Transfers, StopEnds, testing::ValuesIn(kStopCases), CaseName());

// A wait before another attempt ends as soon as the stop comes, and says so.
TEST(StopEndsAWait, WithinItsLook)
{
    std::jthread stopper([] {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        net::StopEveryTransfer();
    });
    EXPECT_FALSE(net::WaitUnlessStopped(std::chrono::minutes(1)));
    EXPECT_THROW(net::ThrowIfStopped(), net::Stopped);
}

}  // namespace
