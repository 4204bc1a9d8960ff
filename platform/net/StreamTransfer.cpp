/*
 * Streams one HTTP GET into a caller's sink and sorts its end into complete, refused or a thrown
 * failure. Stream sets up a handle, attaches a StreamReceiver and blocks while the transfer thread
 * does the work. The receiver's callbacks run on that thread: header lines go to m_head, PassHead
 * offers the final head to the sink, and OnBody then passes on the pieces the rate limit admits.
 * The flags they leave tell TransferFailure what libcurl's result code alone cannot.
 */
#include "platform/net/StreamTransfer.h"

#include <chrono>
#include <memory>

#include "platform/net/CurlLibrary.h"
#include "platform/net/EasyHandle.h"
#include "platform/net/HeaderBlock.h"
#include "platform/net/InternetSession.h"
#include "platform/net/RequestMeasure.h"
#include "platform/net/StallClock.h"
#include "platform/net/TokenBucket.h"
#include "platform/net/TransferStop.h"
#include "platform/net/TransferThread.h"
#include "platform/net/WireAddress.h"
#include "text/Decimal.h"
#include "text/Utf8.h"

namespace net {
namespace {

// Passes the final answer's head and body on to the sink, and keeps the stall clock.
class StreamReceiver {
public:
    StreamReceiver(StreamSink& sink, std::chrono::milliseconds stallTimeout) : m_sink(sink), m_stall(stallTimeout) {}

    void Attach(EasyHandle& handle)
    {
        m_handle = handle.Get();
        handle.Set(CURLOPT_WRITEFUNCTION, OnBody);
        handle.Set(CURLOPT_WRITEDATA, this);
        handle.Set(CURLOPT_HEADERFUNCTION, OnHeader);
        handle.Set(CURLOPT_HEADERDATA, this);
        handle.Set(CURLOPT_PREREQFUNCTION, OnConnected);
        handle.Set(CURLOPT_PREREQDATA, this);
        handle.Set(CURLOPT_XFERINFOFUNCTION, OnProgress);
        handle.Set(CURLOPT_XFERINFODATA, this);
        // libcurl leaves progress calls off by default; without this, neither a stop nor a stall
        // would end the transfer.
        handle.Set(CURLOPT_NOPROGRESS, 0L);
    }

    bool Refused() const { return m_refused; }
    const StallClock& Stall() const { return m_stall; }
    bool HeadCame() const { return m_headPassed; }

private:
    static size_t OnHeader(char* data, size_t size, size_t count, void* self)
    {
        auto& receiver = *static_cast<StreamReceiver*>(self);
        const std::size_t length = size * count;
        receiver.m_stall.Moved();
        if (receiver.m_head.Take(std::string_view(data, length)) && !receiver.PassHead())
            return 0;
        return length;
    }

    static size_t OnBody(char* data, size_t size, size_t count, void* self)
    {
        auto& receiver = *static_cast<StreamReceiver*>(self);
        const std::size_t length = size * count;
        receiver.m_stall.Moved();
        if (!receiver.m_headPassed) {
            receiver.m_refused = true;
            return 0;
        }
        // A piece held back has not reached the sink: libcurl keeps it and delivers it again on
        // resuming, when it asks for its tokens anew. Hold must follow the Moved above, which
        // would otherwise set the clock running again.
        if (!MayReceive(receiver.m_handle, length)) {
            receiver.m_stall.Hold();
            return CURL_WRITEFUNC_PAUSE;
        }
        if (!receiver.m_sink.Body(std::string_view(data, length))) {
            receiver.m_refused = true;
            return 0;
        }
        return length;
    }

    static int OnConnected(void* self, char*, char*, int, int)
    {
        static_cast<StreamReceiver*>(self)->m_stall.Connected();
        return CURL_PREREQFUNC_OK;
    }

    static int OnProgress(void* self, curl_off_t, curl_off_t, curl_off_t, curl_off_t)
    {
        // A non-zero answer aborts the transfer. Stalled latches its verdict, so TransferFailure
        // can still read it afterwards.
        return TransfersStopped() || static_cast<StreamReceiver*>(self)->m_stall.Stalled() ? 1 : 0;
    }

    bool PassHead()
    {
        StreamHead head;
        head.status = m_head.Status();
        if (const auto length = m_head.Value("Content-Length"))
            head.contentLength = text::ParseDigits(*length);
        head.contentType = m_head.Value("Content-Type").value_or("");
        head.contentRange = m_head.Value("Content-Range").value_or("");
        head.etag = m_head.Value("ETag").value_or("");
        head.lastModified = m_head.Value("Last-Modified").value_or("");
        head.retryAfter = m_head.Value("Retry-After").value_or("");
        m_headPassed = m_sink.Head(head);
        m_refused = !m_headPassed;
        return m_headPassed;
    }

    StreamSink& m_sink;
    CURL* m_handle = nullptr;
    StallClock m_stall;
    HeaderBlock m_head;
    bool m_headPassed = false;
    bool m_refused = false;
};

// The layer's error for a transfer that ended with `result`; none for one that arrived whole or
// that the sink refused.
std::optional<CInternetException> TransferFailure(CURLcode result, const StreamReceiver& receiver,
                                                  const EasyHandle& handle)
{
    // The order matters: a refusal reaches libcurl as a write error, and a stall ends with the
    // same abort code as a stop, so these causes are told apart before the plain result is looked
    // at.
    if (receiver.Refused())
        return std::nullopt;
    if (result == CURLE_ABORTED_BY_CALLBACK && TransfersStopped())
        return CurlError(result, "interrupted", FailureKind::Stopped);
    if (receiver.Stall().HasStalled())
        return receiver.Stall().Failure();
    if (result != CURLE_OK)
        return CurlError(result, handle.ErrorBuffer());
    if (!receiver.HeadCame())
        return CurlError(CURLE_PARTIAL_FILE, "the answer ended inside its headers");
    return std::nullopt;
}

struct HeaderListFree {
    void operator()(curl_slist* list) const { Curl().slistFreeAll(list); }
};

}  // namespace

StreamEnd Stream(const StreamRequest& request, StreamSink& sink)
{
    CurlTransport::InitialiseCurl();
    const CurlLimits limits = BuiltInLimits();
    EasyHandle handle(limits, text::ToUtf8(CInternetSession::ApplicationAgent()), "http,https");
    StreamReceiver receiver(sink, limits.stallTimeout);
    receiver.Attach(handle);
    const std::string address = WireAddress(request.url);
    handle.Set(CURLOPT_URL, address.c_str());
    // Read once, at the start: a limit of 50,000 bytes a second gives a buffer of 5,000, one of
    // 5,000 gives the least, 1,024, and one of 1,000,000 the most, 16,384.
    if (const std::uint64_t limit = TransferRateLimit())
        handle.Set(CURLOPT_BUFFERSIZE, ReadBytesUnder(limit));
    const std::string range = std::to_string(request.from) + "-";
    // libcurl keeps only a pointer to this list, so it must live until the transfer has ended.
    std::unique_ptr<curl_slist, HeaderListFree> headers;
    if (request.from > 0) {
        handle.Set(CURLOPT_RANGE, range.c_str());
        // With `from` at 100, `range` is "100-". When the file no longer matches the validator,
        // HTTP has the server send all of it with status 200 instead of 206, which the sink sees
        // in Head.
        if (!request.ifRange.empty()) {
            headers.reset(Curl().slistAppend(nullptr, ("If-Range: " + request.ifRange).c_str()));
            handle.Set(CURLOPT_HTTPHEADER, headers.get());
        }
    }
    const CURLcode result = PerformOnTransferThread(handle.Get());
    const std::optional<CInternetException> failure = TransferFailure(result, receiver, handle);
    // Done on the calling thread, whose recording it looks up, and before the throw, so that a
    // failed transfer is recorded too.
    RecordRequest(handle.Get(), address, receiver.Stall().IsConnected(), failure ? &*failure : nullptr);
    if (failure)
        throw *failure;
    return receiver.Refused() ? StreamEnd::Refused : StreamEnd::Complete;
}

}  // namespace net
