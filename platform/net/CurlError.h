#pragma once

#include <curl/curl.h>

#include <string_view>

#include "platform/net/InternetException.h"

namespace net {

// The exception for a curl result: its code, curl's text for it and, when there is one, the
// detail (curl's error buffer or the layer's own explanation).
CInternetException CurlError(CURLcode code, std::string_view detail);

// Sets one option on `handle`; curl refusing it is raised like any other curl error.
template <typename Value>
void SetOption(CURL* handle, CURLoption option, Value value, const char* errorBuffer)
{
    const CURLcode result = curl_easy_setopt(handle, option, value);
    if (result != CURLE_OK)
        throw CurlError(result, errorBuffer);
}

}  // namespace net
