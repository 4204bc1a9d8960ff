// One libcurl receiver, two sinks: the same canned answer through a page fetch (the body held
// whole, up to the cap) and through a streamed file (head and body handed to the caller as they
// come). Both see the same final answer and fail with the same sentence; they differ only where
// the body goes: the cap is the page's, a refusal the file sink's.
#include <gtest/gtest.h>

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "platform/net/CurlError.h"
#include "platform/net/CurlTransport.h"
#include "platform/net/InternetException.h"
#include "platform/net/InternetSession.h"
#include "platform/net/StreamTransfer.h"
#include "tests/support/CaseName.h"
#include "tests/support/LoopbackServer.h"
#include "tests/support/ProxyEnvironment.h"
#include "tests/support/ShortLimits.h"
#include "text/Utf8.h"

namespace {

// The sentence a failure of `kind` starts with.
std::string Said(net::FailureKind kind)
{
    return std::string(net::UserSentence(kind).chinese);
}

// The limits this program runs with (sorvane_test_short_limits): a body over 1 MiB is too large for a
// page.
constexpr std::size_t kCap = kShortProcessLimits.maxBodyBytes;

// What a fetch through either sink gave: the body (what a page read, or a file's sink was given),
// and the sentence its error starts with, if any.
struct Got {
    std::string body;
    std::string error;
    bool operator==(const Got&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Got& got)
{
    return out << "{body of " << got.body.size() << " bytes \"" << got.body.substr(0, 40) << "\", error \"" << got.error
               << "\"}";
}

// The sentence before the technical detail.
std::string Sentence(const CInternetException& error)
{
    const std::string text = error.what();
    return text.substr(0, text.find("（"));
}

Got ThroughThePage(const std::string& url)
{
    net::CurlTransport transport;
    net::ScopedTransport scoped(transport);
    CInternetSession session(u"Sorvane-Test");
    Got got;
    try {
        if (const auto file = session.OpenURL(text::FromUtf8(url))) {
            std::array<char, 1024> buffer{};
            while (const unsigned count = file->Read(buffer.data(), buffer.size()))
                got.body.append(buffer.data(), count);
        }
    } catch (const CInternetException& error) {
        got.error = Sentence(error);
    }
    return got;
}

// Takes a 2xx answer's body; refuses any other answer.
class FileSink : public net::StreamSink {
public:
    bool Head(const net::StreamHead& head) override
    {
        m_statuses.push_back(head.status);
        return head.status / 100 == 2;
    }
    bool Body(std::string_view bytes) override
    {
        m_body.append(bytes);
        return true;
    }

    std::vector<int> m_statuses;
    std::string m_body;
};

struct StreamGot {
    Got got;
    std::vector<int> heads;  // the statuses of the heads the sink was given
    std::optional<net::StreamEnd> end;  // none when it failed
};

StreamGot ThroughTheFile(const std::string& url)
{
    FileSink sink;
    StreamGot streamed;
    try {
        streamed.end = net::Stream({url, 0, {}}, sink);
    } catch (const CInternetException& error) {
        streamed.got.error = Sentence(error);
    }
    streamed.got.body = sink.m_body;
    streamed.heads = sink.m_statuses;
    return streamed;
}

// A redirect, its body to be passed over.
const std::string kRedirectToNext =
    "HTTP/1.1 302 Found\r\nLocation: /next\r\nContent-Length: 5\r\nConnection: close\r\n\r\nmoved";
const std::string kRedirectToFtp = "HTTP/1.1 302 Found\r\nLocation: ftp://127.0.0.1:1/song.mp3\r\nContent-Length: "
                                   "5\r\nConnection: close\r\n\r\nmoved";

const std::string kLarge(kCap + 4000, 'x');

struct SinkCase {
    const char* name;
    std::vector<CannedReply> script;
    Got page;
    Got file;
    std::vector<int> fileHeads;
    std::optional<net::StreamEnd> fileEnd;
};

const SinkCase kSinkCases[] = {
    {"WholeAnswer", {CannedReply::Page("hello")}, {"hello", ""}, {"hello", ""}, {200}, net::StreamEnd::Complete},
    {"InterimAnswerIsNotTheAnswer",
     {{"HTTP/1.1 100 Continue\r\n\r\n" + CannedReply::Page("ok").bytes}},
     {"ok", ""},
     {"ok", ""},
     {200},
     net::StreamEnd::Complete},
    {"FollowedRedirectIsNotTheAnswer",
     {{kRedirectToNext}, CannedReply::Page("here")},
     {"here", ""},
     {"here", ""},
     {200},
     net::StreamEnd::Complete},
    {"CutInsideTheHeaders",
     {{"HTTP/1.1 200 OK\r\nContent-Le"}},
     {"", Said(net::FailureKind::ConnectionBroken)},
     {"", Said(net::FailureKind::ConnectionBroken)},
     {},
     std::nullopt},
    {"CutInsideTheBody",
     {{"HTTP/1.1 200 OK\r\nContent-Length: 100\r\n\r\nonly ten b"}},
     {"only ten b", Said(net::FailureKind::ConnectionBroken)},
     {"only ten b", Said(net::FailureKind::ConnectionBroken)},
     {200},
     std::nullopt},
    {"StallsInsideTheBody",
     {{"HTTP/1.1 200 OK\r\nContent-Length: 100\r\n\r\nabc", true}},
     {"abc", Said(net::FailureKind::TimedOut)},
     {"abc", Said(net::FailureKind::TimedOut)},
     {200},
     std::nullopt},
    {"SilentServer",
     {{"", true}},
     {"", Said(net::FailureKind::TimedOut)},
     {"", Said(net::FailureKind::TimedOut)},
     {},
     std::nullopt},
    {"RedirectToFtp",
     {{kRedirectToFtp}},
     {"", Said(net::FailureKind::RedirectRefused)},
     {"", Said(net::FailureKind::RedirectRefused)},
     {},
     std::nullopt},
    {"StatusLineNotHttp",
     {{"SORVANE 200 OK\r\nContent-Length: 2\r\n\r\nhi"}},
     {"", Said(net::FailureKind::NotUnderstood)},
     {"", Said(net::FailureKind::NotUnderstood)},
     {},
     std::nullopt},
    // The cap is the page sink's: a file of any size streams.
    {"BodyOverThePageCap",
     {CannedReply::Page(kLarge)},
     {"", Said(net::FailureKind::TooLarge)},
     {kLarge, ""},
     {200},
     net::StreamEnd::Complete},
    // A refusal is the file sink's: the transfer ends there, without an error.
    {"AnswerTheFileSinkRefuses",
     {CannedReply::Page("no such file", "404 Not Found")},
     {"no such file", ""},
     {"", ""},
     {404},
     net::StreamEnd::Refused},
};

class ReceiverSinks : public testing::TestWithParam<SinkCase> {
protected:
    ClosedProxy m_proxies;
};

TEST_P(ReceiverSinks, GiveWhatTheAnswerHolds)
{
    const SinkCase& c = GetParam();
    {
        LoopbackServer server(c.script);
        EXPECT_EQ(ThroughThePage("http://" + server.Authority() + "/a"), c.page) << "page";
    }
    LoopbackServer server(c.script);
    const StreamGot file = ThroughTheFile("http://" + server.Authority() + "/a");
    EXPECT_EQ(file.got, c.file) << "file";
    EXPECT_EQ(file.heads, c.fileHeads);
    EXPECT_EQ(file.end, c.fileEnd);
}

INSTANTIATE_TEST_SUITE_P(OneAnswerTwoSinks, ReceiverSinks, testing::ValuesIn(kSinkCases), CaseName());

}  // namespace
