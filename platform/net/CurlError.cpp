/*
 * Turns a libcurl result code into the layer's exception: the code is sorted into a failure kind,
 * the kind picks the user's sentence, and curl's own text with an optional detail forms the
 * technical part. A caller that knows more than the code tells passes the kind itself and skips
 * the sorting. Building an exception here calls Curl(), which loads libcurl if need be and can
 * itself throw.
 */
#include "platform/net/CurlError.h"

#include <string>

#include "messages/Translate.h"

namespace net {

FailureKind KindOf(CURLcode code)
{
    switch (code) {
    case CURLE_COULDNT_CONNECT:
        return FailureKind::Refused;
    case CURLE_COULDNT_RESOLVE_HOST:
        return FailureKind::HostNotFound;
    case CURLE_COULDNT_RESOLVE_PROXY:
        return FailureKind::ProxyNotFound;
    case CURLE_OPERATION_TIMEDOUT:
        return FailureKind::TimedOut;
    case CURLE_PARTIAL_FILE:
    case CURLE_RECV_ERROR:
    case CURLE_SEND_ERROR:
    case CURLE_GOT_NOTHING:
        return FailureKind::ConnectionBroken;
    case CURLE_FILESIZE_EXCEEDED:
        return FailureKind::TooLarge;
    case CURLE_TOO_MANY_REDIRECTS:
        return FailureKind::RedirectRefused;
    case CURLE_WEIRD_SERVER_REPLY:
        return FailureKind::NotUnderstood;
    // Stopped never comes from here: an aborted callback alone lands in Other, so the caller must
    // pass that kind itself.
    default:
        return FailureKind::Other;
    }
}

messages::Sentence UserSentence(FailureKind kind)
{
    using messages::TrLater;
    switch (kind) {
    case FailureKind::Refused:
        return {"无法连接到服务器：连接被拒绝。",
                TrLater("Could not connect to the server: the connection was refused.")};
    case FailureKind::HostNotFound:
        return {"找不到服务器：主机名无法解析。", TrLater("Server not found: its host name could not be resolved.")};
    case FailureKind::ProxyNotFound:
        return {"找不到代理服务器：主机名无法解析。",
                TrLater("Proxy server not found: its host name could not be resolved.")};
    case FailureKind::TimedOut:
        return {"服务器没有及时响应。", TrLater("The server did not answer in time.")};
    case FailureKind::ConnectionBroken:
        return {"读取网页时连接中断。", TrLater("The connection broke while the page was being read.")};
    case FailureKind::TooLarge:
        return {"网页太大，超出了读取上限。", TrLater("The page is too large: it passes the reading limit.")};
    case FailureKind::RedirectRefused:
        return {"网页跳转被拒绝。", TrLater("A redirect of the page was refused.")};
    case FailureKind::NotUnderstood:
        return {"服务器的回答无法识别。", TrLater("The server's answer could not be understood.")};
    case FailureKind::Stopped:
        return {"传输已中断。", TrLater("The transfer was interrupted.")};
    // With no default label, a compiler that checks enum switches can report a kind added without
    // a sentence.
    case FailureKind::Other:
        break;
    }
    return {"网络错误。", TrLater("Network error.")};
}

CInternetException CurlError(CURLcode code, std::string_view detail, FailureKind kind)
{
    std::string technical = Curl().easyStrerror(code);
    // A detail equal to curl's text for the code would only say the same thing twice. Otherwise
    // the two are joined, as in "Couldn't connect to server: detail".
    if (!detail.empty() && detail != technical)
        technical.append(": ").append(detail);
    return CInternetException(static_cast<unsigned long>(code), UserSentence(kind), technical);
}

CInternetException CurlError(CURLcode code, std::string_view detail)
{
    return CurlError(code, detail, KindOf(code));
}

}  // namespace net
