#pragma once

#include <curl/curl.h>

#include <string_view>

#include "messages/ExplainedError.h"
#include "platform/net/CurlLibrary.h"
#include "platform/net/InternetException.h"

namespace net {

// What went wrong, as a user would name it.
enum class FailureKind {
    Refused,  // nothing listens at the server's address
    HostNotFound,
    ProxyNotFound,
    TimedOut,  // no connection, or no bytes, in time
    ConnectionBroken,  // closed or reset before the page was read whole
    TooLarge,  // the body passed the layer's cap
    RedirectRefused,  // to a scheme that is not followed, or too many in a row
    NotUnderstood,  // the server answered, but not in HTTP
    Stopped,  // the program was interrupted (StopEveryTransfer): what the record of a stopped request says
    Other,
};

FailureKind KindOf(CURLcode code);

// The short sentence a user reads first: "无法连接到服务器：连接被拒绝。" in the window, its English
// "Could not connect to the server: the connection was refused." translated on the command line.
messages::Sentence UserSentence(FailureKind kind);

// The exception for a curl result. Its text is the user's sentence for `kind`, then in parentheses
// curl's text for the code and, when there is one, the detail (curl's error buffer or the layer's
// own explanation): "无法连接到服务器：连接被拒绝。（Couldn't connect to server: ...）".
CInternetException CurlError(CURLcode code, std::string_view detail, FailureKind kind);
// The same, with the kind that the code alone tells.
CInternetException CurlError(CURLcode code, std::string_view detail);

// Sets one option on `handle`; curl refusing it is raised like any other curl error.
template <typename Value>
void SetOption(CURL* handle, CURLoption option, Value value, const char* errorBuffer)
{
    const CURLcode result = Curl().easySetopt(handle, option, value);
    if (result != CURLE_OK)
        throw CurlError(result, errorBuffer);
}

}  // namespace net
