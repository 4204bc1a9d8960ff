// The internet layer's text for an error: a short Chinese sentence a user understands, then the
// technical detail in full-width parentheses.
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "platform/net/CurlError.h"
#include "platform/net/CurlTransport.h"
#include "platform/net/InternetException.h"
#include "platform/net/InternetSession.h"
#include "tests/support/ShortLimits.h"
#include "tests/support/CaseName.h"
#include "tests/support/Fixtures.h"
#include "tests/support/LoopbackServer.h"
#include "tests/support/LoopbackSocket.h"
#include "tests/support/ProxyEnvironment.h"
#include "text/Utf8.h"

namespace {

// These sentences are spelled out here, not fetched from net::UserSentence, so a change of wording
// there fails these tests until both agree.
constexpr std::string_view kRefused = "无法连接到服务器：连接被拒绝。";
constexpr std::string_view kHostNotFound = "找不到服务器：主机名无法解析。";
constexpr std::string_view kProxyNotFound = "找不到代理服务器：主机名无法解析。";
constexpr std::string_view kTimedOut = "服务器没有及时响应。";
constexpr std::string_view kBroken = "读取网页时连接中断。";
constexpr std::string_view kTooLarge = "网页太大，超出了读取上限。";
constexpr std::string_view kRedirectRefused = "网页跳转被拒绝。";
constexpr std::string_view kNotUnderstood = "服务器的回答无法识别。";
// The general sentence, expected for an unsupported scheme, for exhausted memory and for a failed
// TLS handshake alike.
constexpr std::string_view kOther = "网络错误。";

// The sentence, then "（", a technical detail, "）", and nothing else.
void ExpectUserText(const std::string& text, std::string_view sentence)
{
    // The sentence keeps its own full stop, so the parenthesis follows "。" directly.
    const std::string open = std::string(sentence) + "（";
    EXPECT_TRUE(text.starts_with(open)) << text;
    EXPECT_TRUE(text.ends_with("）")) << text;
    // Sizes are in bytes, and "）" takes three in UTF-8. A text of exactly open.size() + 3 bytes
    // would be the sentence with empty parentheses, hence strictly greater.
    EXPECT_GT(text.size(), open.size() + std::string_view("）").size()) << "no technical detail: " << text;
}

// Opens `url` and reads its body whole; the text of the error that either step raised, or "".
std::string ErrorText(const std::string& url)
{
    net::CurlTransport transport(kShortLimits);
    net::ScopedTransport scoped(transport);
    CInternetSession session(u"Sorvane-Test");
    try {
        const auto file = session.OpenURL(text::FromUtf8(url));
        std::array<char, 1024> buffer{};
        // The bytes are thrown away, but the loop has to run to the end: a stall, a cut or an
        // oversized body may show up only in a later Read, after OpenURL has succeeded.
        while (file && file->Read(buffer.data(), buffer.size()) > 0) {
        }
    } catch (const CInternetException& error) {
        return error.what();
    }
    // An empty text fails the first check of ExpectUserText, so a fetch that unexpectedly succeeds
    // cannot pass for a reported error.
    return {};
}

struct LayerCase {
    const char* name;
    std::vector<CannedReply> script;
    // {server} and {closed} stand for the authorities of the test server and of a closed port.
    std::string url;
    // A view of one of the constants above, whose literals live as long as the program.
    std::string_view sentence;
};

// What the server does after its last byte decides the sentence: closing the connection before the
// answer, inside the headers or inside the body gives kBroken, while holding it open in silence
// gives kTimedOut. Redirects to a forbidden scheme and redirects without end share
// kRedirectRefused.
const LayerCase kLayerCases[] = {
    {"ConnectionRefused", {{""}}, "http://{closed}/", kRefused},
    {"AnswerNeverStarts", {{"", true}}, "http://{server}/", kTimedOut},
    {"BodyStallsMidway", {{"HTTP/1.1 200 OK\r\nContent-Length: 10\r\n\r\nabc", true}}, "http://{server}/", kTimedOut},
    {"BodyCutShort", {{"HTTP/1.1 200 OK\r\nContent-Length: 100\r\n\r\nonly ten b"}}, "http://{server}/", kBroken},
    {"ClosedWithNoAnswer", {{""}}, "http://{server}/", kBroken},
    {"HeadersCutShort", {{"HTTP/1.1 200 OK\r\nContent-Le"}}, "http://{server}/", kBroken},
    {"BodyOverTheCap", {CannedReply::Page(std::string(20'000, 'x'))}, "http://{server}/", kTooLarge},
    {"RedirectToAFile", {CannedReply::Redirect("file:///etc/passwd")}, "http://{server}/", kRedirectRefused},
    {"RedirectToFtp", {CannedReply::Redirect("ftp://127.0.0.1:1/song.mp3")}, "http://{server}/", kRedirectRefused},
    {"EndlessRedirects", {CannedReply::Redirect("/again")}, "http://{server}/", kRedirectRefused},
    {"StatusLineNotHttp", {{"SORVANE 200 OK\r\nContent-Length: 2\r\n\r\nhi"}}, "http://{server}/", kNotUnderstood},
    {"SchemeNotSupported", {{""}}, "gopher://{server}/", kOther},
};

// The proxy variables aim at a closed loopback port and exempt 127.0.0.1, so every request goes
// straight to the test's own server and nothing leaves the machine.
class LayerErrorText : public testing::TestWithParam<LayerCase> {
protected:
    // Also supplies the {closed} authority that the ConnectionRefused row connects to.
    ClosedProxy m_closed;
};

TEST_P(LayerErrorText, StartsWithTheUsersSentence)
{
    const LayerCase& c = GetParam();
    // Started for every row, including those that never reach it, because {server} needs a real
    // port.
    LoopbackServer server(c.script);
    std::string url = c.url;
    ReplaceAll(url, "{server}", server.Authority());
    ReplaceAll(url, "{closed}", m_closed.Authority());
    ExpectUserText(ErrorText(url), c.sentence);
}

INSTANTIATE_TEST_SUITE_P(ThroughLibcurl, LayerErrorText, testing::ValuesIn(kLayerCases), CaseName());

TEST(LayerErrorTextThroughAProxy, ProxyThatRefusesIsARefusedConnection)
{
    const LoopbackSocket closed = BindLoopback();
    const ProxyEnvironment proxies(LoopbackProxy(closed.port), "");
    // The host cannot be resolved, so kRefused, and not kHostNotFound, shows that the failure came
    // from connecting to the proxy. A proxy that refuses reads like a server that refuses; only a
    // proxy whose name is not found has a sentence of its own.
    ExpectUserText(ErrorText("http://www.example.invalid/album"), kRefused);
}

// Kinds that no loopback server can bring about (a name lookup would leave the machine).
struct CodeCase {
    const char* name;
    // Handed straight to net::CurlError; no transfer takes place.
    CURLcode code;
    std::string_view sentence;
};

const CodeCase kCodeCases[] = {
    {"HostNotFound", CURLE_COULDNT_RESOLVE_HOST, kHostNotFound},
    {"ProxyNotFound", CURLE_COULDNT_RESOLVE_PROXY, kProxyNotFound},
    {"ConnectionReset", CURLE_RECV_ERROR, kBroken},
    {"SendFailed", CURLE_SEND_ERROR, kBroken},
    {"EmptyReply", CURLE_GOT_NOTHING, kBroken},
    {"WeirdReply", CURLE_WEIRD_SERVER_REPLY, kNotUnderstood},
    {"TooManyRedirects", CURLE_TOO_MANY_REDIRECTS, kRedirectRefused},
    {"OutOfMemory", CURLE_OUT_OF_MEMORY, kOther},
    {"SslFailure", CURLE_SSL_CONNECT_ERROR, kOther},
};

// Needs no proxy fixture, since it makes no request.
class CodeErrorText : public testing::TestWithParam<CodeCase> {};

TEST_P(CodeErrorText, StartsWithTheUsersSentence)
{
    const CodeCase& c = GetParam();
    // Copied into a string because the CurlError is a temporary: a pointer kept from what() would
    // dangle after this statement.
    const std::string text = net::CurlError(c.code, "detail from curl").what();
    ExpectUserText(text, c.sentence);
    // The detail must hold both libcurl's general text for the code and the particular message
    // passed in.
    EXPECT_NE(text.find(curl_easy_strerror(c.code)), std::string::npos) << text;
    EXPECT_NE(text.find("detail from curl"), std::string::npos) << text;
}

INSTANTIATE_TEST_SUITE_P(Mapping, CodeErrorText, testing::ValuesIn(kCodeCases), CaseName());

struct SentenceCase {
    const char* name;
    net::FailureKind kind;
};

// Checked for form, not wording. Nothing ties this list to the enum, so a new FailureKind needs a
// row added by hand to be covered.
const SentenceCase kSentences[] = {
    {"Refused", net::FailureKind::Refused},
    {"HostNotFound", net::FailureKind::HostNotFound},
    {"ProxyNotFound", net::FailureKind::ProxyNotFound},
    {"TimedOut", net::FailureKind::TimedOut},
    {"ConnectionBroken", net::FailureKind::ConnectionBroken},
    {"TooLarge", net::FailureKind::TooLarge},
    {"RedirectRefused", net::FailureKind::RedirectRefused},
    {"NotUnderstood", net::FailureKind::NotUnderstood},
    {"Stopped", net::FailureKind::Stopped},
    {"Other", net::FailureKind::Other},
};

class UserSentences : public testing::TestWithParam<SentenceCase> {};

// Chinese text with its own punctuation: no ASCII mark that would read as a half-width slip.
TEST_P(UserSentences, AreChineseWithFullWidthPunctuation)
{
    const std::string_view sentence = net::UserSentence(GetParam().kind).chinese;
    EXPECT_TRUE(sentence.ends_with("。")) << sentence;
    // A search by bytes is enough: in UTF-8 every byte of a non-ASCII character is 0x80 or above,
    // so none can match one of these marks.
    EXPECT_EQ(sentence.find_first_of(".,:;!?()"), std::string_view::npos) << sentence;
    // UTF-16 gives one unit for each of these characters, where UTF-8 gives three bytes, so size()
    // counts characters below. The name before `::` is looked up among namespaces and types only,
    // so the new variable does not hide the namespace.
    const std::u16string text = text::FromUtf8(sentence);
    // kProxyNotFound, for one, comes to 17 with its punctuation.
    EXPECT_LE(text.size(), 20u) << "short enough to take in at a glance";
    // U+3000 opens the block that holds "。" (U+3002); "，" and "：" lie far above it, from U+FF00
    // on. Latin letters, ASCII digits and curly quotes such as U+201C all fall below and fail.
    for (const char16_t c : text)
        EXPECT_GE(c, 0x3000) << "only Chinese characters and full-width marks: " << sentence;
}

INSTANTIATE_TEST_SUITE_P(EveryKind, UserSentences, testing::ValuesIn(kSentences), CaseName());

}  // namespace
