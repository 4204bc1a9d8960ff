#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace net {

// The head of a streamed answer: what a downloader decides on before it keeps a byte.
struct StreamHead {
    int status = 0;
    std::optional<std::uint64_t> contentLength{};  // of this answer's body, when announced
    std::string contentType{};
    std::string contentRange{};  // "bytes 100-199/200", or empty
    std::string etag{};
    std::string lastModified{};
    std::string retryAfter{};  // seconds, or an HTTP date; empty when not given
    // A Content-Length came that tells no length: not a number, or several that disagree. The
    // body's end can then not be checked, whatever the transfer makes of it.
    bool lengthUnreadable = false;
};

// Where a streamed answer goes, called on the transfer thread (TransferThread.h). Head comes once,
// with the final answer's head, before any byte of its body; false refuses the body, and the
// transfer ends there. Body takes the bytes in order; false ends the transfer as well (the bytes
// could not be kept).
class StreamSink {
public:
    virtual ~StreamSink() = default;
    virtual bool Head(const StreamHead& head) = 0;
    virtual bool Body(std::string_view bytes) = 0;
};

struct StreamRequest {
    std::string url;
    std::uint64_t from = 0;  // above 0: ask for the rest of the file from this byte on (a Range request)
    std::string ifRange{};  // with `from`: the validator the rest must belong to, when one is known
};

enum class StreamEnd {
    // The body arrived whole, as far as the connection tells: all the bytes its length announced,
    // the last chunk of a chunked body, or, for a body with neither, a clean close.
    Complete,
    Refused,  // the sink refused the head or a piece of the body
};

// One GET of `request.url` (http or https) whose body goes to `sink` as it arrives, never held
// whole: for files of any size. Same connections, proxy, redirects and limits as the sessions'
// pages, without the page size cap; the body is held to the rate limit all streams share
// (LimitStreamRate), and a stream held back by it is never taken for a stalled one. Throws
// CInternetException when the transfer fails, stalls or crawls below the low-speed limit, with the
// layer's text; Stopped when the transfers are stopped (StopEveryTransfer), before any request when
// they already were. Goes through CurrentStreamCarrier().
StreamEnd Stream(const StreamRequest& request, StreamSink& sink);

// What carries the streams: libcurl on the transfer thread unless a ScopedStreamCarrier says
// otherwise. Replaceable so that tests can script heads and bodies; one call for each stream, so
// the pieces cost nothing more. Carry answers as Stream does, past its check for a stop.
class StreamCarrier {
public:
    virtual ~StreamCarrier() = default;
    virtual StreamEnd Carry(const StreamRequest& request, StreamSink& sink) = 0;
};

// The carrier that new streams use. It is one for the whole process; the carrier in use must let
// streams run on several threads at once when the program runs them so.
StreamCarrier& CurrentStreamCarrier();

// Puts `replacement` under every stream begun while the guard lives, on every thread; restores the
// previous one. Make and end it while no other thread begins streams.
class ScopedStreamCarrier {
public:
    explicit ScopedStreamCarrier(StreamCarrier& replacement);
    ~ScopedStreamCarrier();
    ScopedStreamCarrier(const ScopedStreamCarrier&) = delete;
    ScopedStreamCarrier& operator=(const ScopedStreamCarrier&) = delete;

private:
    StreamCarrier* m_previous;
};

// Holds the bodies of all the streams (Stream: the files; page fetches are not held back) together
// to `bytesPerSecond` (0, the default: no limit), from the next piece that arrives on. Safe from
// any thread.
void LimitStreamRate(std::uint64_t bytesPerSecond);

}  // namespace net
