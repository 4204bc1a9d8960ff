#include "platform/net/CurlError.h"

#include <string>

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
    default:
        return FailureKind::Other;
    }
}

std::string_view UserSentence(FailureKind kind)
{
    switch (kind) {
    case FailureKind::Refused:
        return "无法连接到服务器：连接被拒绝。";
    case FailureKind::HostNotFound:
        return "找不到服务器：主机名无法解析。";
    case FailureKind::ProxyNotFound:
        return "找不到代理服务器：主机名无法解析。";
    case FailureKind::TimedOut:
        return "服务器没有及时响应。";
    case FailureKind::ConnectionBroken:
        return "读取网页时连接中断。";
    case FailureKind::TooLarge:
        return "网页太大，超出了读取上限。";
    case FailureKind::RedirectRefused:
        return "网页跳转被拒绝。";
    case FailureKind::NotUnderstood:
        return "服务器的回答无法识别。";
    case FailureKind::Stopped:
        return "传输已中断。";
    case FailureKind::Other:
        break;
    }
    return "网络错误。";
}

CInternetException CurlError(CURLcode code, std::string_view detail, FailureKind kind)
{
    const std::string technical = Curl().easyStrerror(code);
    std::string message(UserSentence(kind));
    message.append("（").append(technical);
    if (!detail.empty() && detail != technical)
        message.append(": ").append(detail);
    message.append("）");
    return CInternetException(static_cast<unsigned long>(code), message);
}

CInternetException CurlError(CURLcode code, std::string_view detail)
{
    return CurlError(code, detail, KindOf(code));
}

}  // namespace net
