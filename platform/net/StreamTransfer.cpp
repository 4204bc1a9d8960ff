/*
 * Carries one GET from libcurl to a caller's sink, piece by piece. Stream checks for a stop and
 * hands the request to the current carrier; the default one sets up a fresh easy handle, attaches
 * a CurlReceiver and runs the transfer on the transfer thread. StreamBody sits between receiver
 * and sink: it turns the final header block into a StreamHead, then passes body pieces on as the
 * rate limit allows. The replaceable carrier is the state shared here by all streams.
 */
#include "platform/net/StreamTransfer.h"

#include <atomic>
#include <memory>

#include "platform/net/CurlLibrary.h"
#include "platform/net/CurlReceiver.h"
#include "platform/net/EasyHandle.h"
#include "platform/net/InternetSession.h"
#include "platform/net/TokenBucket.h"
#include "platform/net/TransferStop.h"
#include "platform/net/TransferThread.h"
#include "platform/net/WireAddress.h"
#include "text/Decimal.h"
#include "text/Utf8.h"

namespace net {
namespace {

// The body's length from every Content-Length of the head: one number, however often repeated.
void ReadLength(const HeaderBlock& block, StreamHead& head)
{
    // "100" twice gives 100; "100" then "200", or a value that is no number, clears the length and
    // sets lengthUnreadable. With no such header the length is simply absent and the flag stays
    // false.
    for (const std::string& value : block.Values("Content-Length")) {
        const auto length = text::ParseDigits(value);
        if (!length || (head.contentLength && *head.contentLength != *length)) {
            head.contentLength.reset();
            head.lengthUnreadable = true;
            return;
        }
        head.contentLength = length;
    }
}

// Passes a streamed answer's head and body on to the caller's sink, the body held to the rate
// limit all streams share.
class StreamBody : public BodySink {
public:
    StreamBody(StreamSink& sink, CURL* handle) : m_sink(sink), m_handle(handle) {}

    bool Head(const HeaderBlock& block) override
    {
        StreamHead head;
        head.status = block.Status();
        ReadLength(block, head);
        head.contentType = block.Value("Content-Type").value_or("");
        head.contentRange = block.Value("Content-Range").value_or("");
        head.etag = block.Value("ETag").value_or("");
        head.lastModified = block.Value("Last-Modified").value_or("");
        head.retryAfter = block.Value("Retry-After").value_or("");
        m_headPassed = m_sink.Head(head);
        return m_headPassed;
    }

    Taken Body(std::string_view bytes) override
    {
        if (!m_headPassed)
            return Taken::Refused;
        // Asked before the sink sees the bytes: Held means none were taken, and a piece already
        // passed on would reach the sink twice when it is delivered again.
        if (!MayReceive(m_handle, bytes.size()))
            return Taken::Held;
        return m_sink.Body(bytes) ? Taken::All : Taken::Refused;
    }

    // A refused answer is the sink's decision, no failure of the transfer.
    std::optional<CInternetException> Refusal() const override { return std::nullopt; }

private:
    StreamSink& m_sink;
    CURL* m_handle;
    bool m_headPassed = false;
};

struct HeaderListFree {
    void operator()(curl_slist* list) const { Curl().slistFreeAll(list); }
};

// Streams through libcurl on the transfer thread.
class TransferThreadCarrier : public StreamCarrier {
public:
    StreamEnd Carry(const StreamRequest& request, StreamSink& sink) override;
};

// Null means the default carrier. Atomic because a guard sets it on one thread while streams may
// read it on others.
std::atomic<StreamCarrier*>& ReplacedCarrier()
{
    static std::atomic<StreamCarrier*> replaced = nullptr;
    return replaced;
}

StreamEnd TransferThreadCarrier::Carry(const StreamRequest& request, StreamSink& sink)
{
    CurlTransport::InitialiseCurl();
    const CurlLimits limits = Limits();
    EasyHandle handle(limits, text::ToUtf8(CInternetSession::ApplicationAgent()), "http,https");
    StreamBody body(sink, handle.Get());
    CurlReceiver receiver(limits.stallTimeout, body);
    receiver.Attach(handle);
    const std::string address = WireAddress(request.url);
    handle.Set(CURLOPT_URL, address.c_str());
    // The buffer size is settled once for this stream; a limit changed while it runs does not
    // resize it.
    if (const std::uint64_t limit = TransferRateLimit())
        handle.Set(CURLOPT_BUFFERSIZE, ReadBytesUnder(limit));
    const std::string range = std::to_string(request.from) + "-";
    // libcurl keeps a pointer to this list instead of copying it, so the list must outlive the
    // perform.
    std::unique_ptr<curl_slist, HeaderListFree> headers;
    // From 500 the range is "500-", everything from byte 500 on. From 0 no range is sent, and
    // ifRange is ignored.
    if (request.from > 0) {
        handle.Set(CURLOPT_RANGE, range.c_str());
        if (!request.ifRange.empty()) {
            headers.reset(Curl().slistAppend(nullptr, ("If-Range: " + request.ifRange).c_str()));
            handle.Set(CURLOPT_HTTPHEADER, headers.get());
        }
    }
    const CURLcode result = PerformOnTransferThread(handle.Get());
    // StreamBody reports no error for a refusal, so a sink that declines comes back as
    // StreamEnd::Refused, while a failed transfer throws.
    if (const std::optional<CInternetException> failure = receiver.End(result, handle, address))
        throw *failure;
    return receiver.Refused() ? StreamEnd::Refused : StreamEnd::Complete;
}

}  // namespace

StreamEnd Stream(const StreamRequest& request, StreamSink& sink)
{
    // Checked ahead of the carrier, so a replacement is not called either once transfers are
    // stopped.
    ThrowIfStopped();
    return CurrentStreamCarrier().Carry(request, sink);
}

StreamCarrier& CurrentStreamCarrier()
{
    if (StreamCarrier* replaced = ReplacedCarrier().load())
        return *replaced;
    static TransferThreadCarrier transferThread;
    return transferThread;
}

// The exchange installs the replacement and remembers what it displaced, so guards can nest. They
// must end in reverse order, or an outer carrier's pointer could be put back after its guard has
// gone.
ScopedStreamCarrier::ScopedStreamCarrier(StreamCarrier& replacement)
    : m_previous(ReplacedCarrier().exchange(&replacement))
{
}

ScopedStreamCarrier::~ScopedStreamCarrier()
{
    ReplacedCarrier().store(m_previous);
}

}  // namespace net
