#pragma once

#include <curl/curl.h>

#include <string>

#include "platform/net/InternetException.h"

namespace net {

// Records the transfer that `handle` has just ended, made for `address`, in the calling thread's
// RequestRecording; does nothing, and asks libcurl nothing, when the thread has none. `connected`:
// a connection was there to send the request on; `failure`: the layer's error for the transfer,
// or nullptr when it did not fail.
void RecordRequest(CURL* handle, const std::string& address, bool connected, const CInternetException* failure);

}  // namespace net
