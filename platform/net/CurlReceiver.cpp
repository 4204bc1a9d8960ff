#include "platform/net/CurlReceiver.h"

#include "platform/net/CurlError.h"
#include "platform/net/RequestMeasure.h"
#include "platform/net/TransferStop.h"

namespace net {

CurlReceiver::CurlReceiver(std::chrono::milliseconds stallTimeout, BodySink& sink) : m_sink(sink), m_stall(stallTimeout)
{
}

void CurlReceiver::Attach(EasyHandle& handle)
{
    handle.Set(CURLOPT_WRITEFUNCTION, OnBody);
    handle.Set(CURLOPT_WRITEDATA, this);
    handle.Set(CURLOPT_HEADERFUNCTION, OnHeader);
    handle.Set(CURLOPT_HEADERDATA, this);
    handle.Set(CURLOPT_PREREQFUNCTION, OnConnected);
    handle.Set(CURLOPT_PREREQDATA, this);
    handle.Set(CURLOPT_XFERINFOFUNCTION, OnProgress);
    handle.Set(CURLOPT_XFERINFODATA, this);
    // curl calls the progress function only when this option is 0; without it neither a stop nor
    // the stall clock could abort through OnProgress.
    handle.Set(CURLOPT_NOPROGRESS, 0L);
}

std::optional<CInternetException> CurlReceiver::End(CURLcode code, const EasyHandle& handle,
                                                    const std::string& address) const
{
    const std::optional<CInternetException> failure = Failure(code, handle.ErrorBuffer());
    // The request is recorded with the stop's own text before the stop unwinds.
    RecordRequest(handle.Get(), address, m_stall.IsConnected(), failure ? &*failure : nullptr);
    if (WasStopped(code))
        throw Stopped();
    return failure;
}

bool CurlReceiver::WasStopped(CURLcode code)
{
    return code == CURLE_ABORTED_BY_CALLBACK && EveryTransferStopped();
}

std::optional<CInternetException> CurlReceiver::Failure(CURLcode code, const char* errorBuffer) const
{
    if (code == CURLE_OK) {
        // curl takes a connection closed inside the headers for the end of an empty answer.
        if (m_head.Status() != 0 && !m_answered)
            return CurlError(CURLE_PARTIAL_FILE, "the answer ended inside its headers");
        return std::nullopt;
    }
    // The receiver's own reasons come before curl's code: a refusal reaches curl as a write error
    // and a stall as an aborted callback, and KindOf would make both Other.
    if (m_refused)
        return m_sink.Refusal();
    if (WasStopped(code))
        return CurlError(code, "interrupted", FailureKind::Stopped);
    if (m_stall.HasStalled())
        return m_stall.Failure();
    // curl names a scheme it will not follow and an answer that is not HTTP alike.
    if (code == CURLE_UNSUPPORTED_PROTOCOL && m_head.IsRedirect())
        return CurlError(code, errorBuffer, FailureKind::RedirectRefused);
    if (code == CURLE_UNSUPPORTED_PROTOCOL && m_stall.IsConnected())
        return CurlError(code, errorBuffer, FailureKind::NotUnderstood);
    return CurlError(code, errorBuffer);
}

size_t CurlReceiver::OnBody(char* data, size_t size, size_t count, void* self)
{
    auto& receiver = *static_cast<CurlReceiver*>(self);
    const std::size_t length = size * count;
    receiver.m_stall.Moved();
    switch (receiver.m_sink.Body(std::string_view(data, length))) {
    case BodySink::Taken::All:
        receiver.m_answered = true;
        return length;
    case BodySink::Taken::Held:
        receiver.m_stall.Hold();
        return CURL_WRITEFUNC_PAUSE;
    case BodySink::Taken::Refused:
        break;
    }
    // Returning less than the length offered makes curl fail with a write error; this flag tells
    // Failure that the sink was the cause.
    receiver.m_refused = true;
    return 0;
}

size_t CurlReceiver::OnHeader(char* data, size_t size, size_t count, void* self)
{
    auto& receiver = *static_cast<CurlReceiver*>(self);
    const std::size_t length = size * count;
    receiver.m_stall.Moved();
    // Interim answers (1xx) and redirects that curl goes on to follow are not the answer.
    if (!receiver.m_head.Take(std::string_view(data, length)))
        return length;
    // Set before the sink is asked, so that a refused head still counts as an answer.
    receiver.m_answered = true;
    if (receiver.m_sink.Head(receiver.m_head))
        return length;
    receiver.m_refused = true;
    return 0;
}

int CurlReceiver::OnConnected(void* self, char*, char*, int, int)
{
    static_cast<CurlReceiver*>(self)->m_stall.Connected();
    return CURL_PREREQFUNC_OK;
}

int CurlReceiver::OnProgress(void* self, curl_off_t, curl_off_t, curl_off_t, curl_off_t)
{
    return EveryTransferStopped() || static_cast<CurlReceiver*>(self)->m_stall.Stalled() ? 1 : 0;
}

}  // namespace net
