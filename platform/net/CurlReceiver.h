#pragma once

#include <curl/curl.h>

#include <chrono>
#include <optional>
#include <string>
#include <string_view>

#include "platform/net/EasyHandle.h"
#include "platform/net/HeaderBlock.h"
#include "platform/net/InternetException.h"
#include "platform/net/StallClock.h"

namespace net {

// Where the answer of one transfer goes: a page held whole, or a file streamed to its caller.
// Called from libcurl's callbacks, on the thread that performs the transfer.
class BodySink {
public:
    enum class Taken {
        All,
        Held,  // not now (a rate limit): libcurl offers the same bytes again once the transfer resumes
        Refused,  // the transfer ends here
    };

    virtual ~BodySink() = default;
    // The final answer's head has arrived, whole; false refuses the body, and the transfer ends.
    virtual bool Head(const HeaderBlock& head) = 0;
    // The next piece of the body; for ftp and file, whose answers have no head, the first too.
    virtual Taken Body(std::string_view bytes) = 0;
    // The error for a transfer the sink refused; none when a refusal is no failure.
    virtual std::optional<CInternetException> Refusal() const = 0;
};

// The receiving end of one transfer, pages and streamed files alike: libcurl's callbacks, the
// header block, the stall clock and the stop, with the layer's error for how the transfer ended.
// The body goes to `sink`.
class CurlReceiver {
public:
    CurlReceiver(std::chrono::milliseconds stallTimeout, BodySink& sink);
    CurlReceiver(const CurlReceiver&) = delete;
    CurlReceiver& operator=(const CurlReceiver&) = delete;

    // Points the handle's callbacks at this receiver. Throws CInternetException when curl refuses one.
    void Attach(EasyHandle& handle);

    // True once the final answer's headers (or, for ftp and file, its first bytes) have arrived:
    // from then on a failure belongs to the body.
    bool Answered() const { return m_answered; }
    // True when the sink refused the head or a piece of the body.
    bool Refused() const { return m_refused; }
    // The HTTP status of the last head received; 0 before any.
    int Status() const { return m_head.Status(); }

    // Ends the transfer that `handle` performed for `address` with `code`: records the request
    // (RecordRequest), throws Stopped when the stop ended it, and gives the layer's error for a
    // transfer that failed; none when the answer arrived whole, or the sink refused it without error.
    std::optional<CInternetException> End(CURLcode code, const EasyHandle& handle, const std::string& address) const;

private:
    static size_t OnBody(char* data, size_t size, size_t count, void* self);
    static size_t OnHeader(char* data, size_t size, size_t count, void* self);
    static int OnConnected(void* self, char*, char*, int, int);
    static int OnProgress(void* self, curl_off_t, curl_off_t, curl_off_t, curl_off_t);

    static bool WasStopped(CURLcode code);
    std::optional<CInternetException> Failure(CURLcode code, const char* errorBuffer) const;

    BodySink& m_sink;
    HeaderBlock m_head;
    StallClock m_stall;
    bool m_answered = false;
    bool m_refused = false;
};

}  // namespace net
