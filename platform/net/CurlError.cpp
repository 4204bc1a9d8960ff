#include "platform/net/CurlError.h"

#include <string>

namespace net {

CInternetException CurlError(CURLcode code, std::string_view detail)
{
    std::string message = curl_easy_strerror(code);
    if (!detail.empty() && detail != message)
        message.append(": ").append(detail);
    return CInternetException(static_cast<unsigned long>(code), message);
}

}  // namespace net
