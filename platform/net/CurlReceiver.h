#pragma once

#include <curl/curl.h>

#include <chrono>
#include <string>
#include <string_view>

#include "platform/net/CurlTransport.h"
#include "platform/net/HeaderBlock.h"
#include "platform/net/InternetException.h"
#include "platform/net/StallClock.h"

namespace net {

// What one curl_easy_perform has received so far. Attach() points the handle's callbacks at it.
class CurlReceiver {
public:
    explicit CurlReceiver(const CurlLimits& limits);
    CurlReceiver(const CurlReceiver&) = delete;
    CurlReceiver& operator=(const CurlReceiver&) = delete;

    // Throws CInternetException when curl refuses a callback option.
    void Attach(CURL* handle, const char* errorBuffer);

    // True once the final answer's headers (or, for ftp and file, its first bytes) have arrived:
    // from then on a failure belongs to the body.
    bool Answered() const { return m_answered; }
    // True once a connection was there to send the request on.
    bool Connected() const { return m_stall.IsConnected(); }
    std::string TakeBody() { return std::move(m_body); }
    // Whether a perform that returned `code` failed: curl's error, or an answer cut short that
    // curl let pass.
    bool Failed(CURLcode code) const;
    // The error for a failed perform, in the layer's words when the failure was the layer's own.
    CInternetException Failure(CURLcode code, const char* errorBuffer) const;

private:
    static size_t OnBody(char* data, size_t size, size_t count, void* self);
    static size_t OnHeader(char* data, size_t size, size_t count, void* self);
    static int OnConnected(void* self, char*, char*, int, int);
    static int OnProgress(void* self, curl_off_t, curl_off_t, curl_off_t, curl_off_t);

    void HeaderLine(std::string_view line);
    // An HTTP status line arrived, but not the end of its header block.
    bool HeadCutShort() const;
    bool Append(std::string_view bytes);

    const CurlLimits& m_limits;
    std::string m_body;
    bool m_answered = false;
    HeaderBlock m_head;
    StallClock m_stall;
    bool m_tooLarge = false;
};

}  // namespace net
