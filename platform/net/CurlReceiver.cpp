#include "platform/net/CurlReceiver.h"

#include "platform/net/CurlError.h"
#include "platform/net/TransferStop.h"

namespace net {
CurlReceiver::CurlReceiver(const CurlLimits& limits) : m_limits(limits), m_stall(limits.stallTimeout) {}

void CurlReceiver::Attach(CURL* handle, const char* errorBuffer)
{
    SetOption(handle, CURLOPT_WRITEFUNCTION, OnBody, errorBuffer);
    SetOption(handle, CURLOPT_WRITEDATA, this, errorBuffer);
    SetOption(handle, CURLOPT_HEADERFUNCTION, OnHeader, errorBuffer);
    SetOption(handle, CURLOPT_HEADERDATA, this, errorBuffer);
    SetOption(handle, CURLOPT_PREREQFUNCTION, OnConnected, errorBuffer);
    SetOption(handle, CURLOPT_PREREQDATA, this, errorBuffer);
    SetOption(handle, CURLOPT_XFERINFOFUNCTION, OnProgress, errorBuffer);
    SetOption(handle, CURLOPT_XFERINFODATA, this, errorBuffer);
    SetOption(handle, CURLOPT_NOPROGRESS, 0L, errorBuffer);
}

bool CurlReceiver::Failed(CURLcode code) const
{
    return code != CURLE_OK || HeadCutShort();
}

CInternetException CurlReceiver::Failure(CURLcode code, const char* errorBuffer) const
{
    if (code == CURLE_OK)
        return CurlError(CURLE_PARTIAL_FILE, "the answer ended inside its headers");
    if (code == CURLE_ABORTED_BY_CALLBACK && TransfersStopped())
        return CurlError(code, "interrupted", FailureKind::Stopped);
    if (m_stall.HasStalled())
        return m_stall.Failure();
    if (m_tooLarge)
        return CurlError(CURLE_FILESIZE_EXCEEDED,
                         "body larger than " + std::to_string(m_limits.maxBodyBytes) + " bytes");
    // curl names a scheme it will not follow and an answer that is not HTTP alike.
    if (code == CURLE_UNSUPPORTED_PROTOCOL && m_head.IsRedirect())
        return CurlError(code, errorBuffer, FailureKind::RedirectRefused);
    if (code == CURLE_UNSUPPORTED_PROTOCOL && m_stall.IsConnected())
        return CurlError(code, errorBuffer, FailureKind::NotUnderstood);
    return CurlError(code, errorBuffer);
}

size_t CurlReceiver::OnBody(char* data, size_t size, size_t count, void* self)
{
    const std::size_t length = size * count;
    return static_cast<CurlReceiver*>(self)->Append(std::string_view(data, length)) ? length : 0;
}

size_t CurlReceiver::OnHeader(char* data, size_t size, size_t count, void* self)
{
    const std::size_t length = size * count;
    static_cast<CurlReceiver*>(self)->HeaderLine(std::string_view(data, length));
    return length;
}

int CurlReceiver::OnConnected(void* self, char*, char*, int, int)
{
    static_cast<CurlReceiver*>(self)->m_stall.Connected();
    return CURL_PREREQFUNC_OK;
}

int CurlReceiver::OnProgress(void* self, curl_off_t, curl_off_t, curl_off_t, curl_off_t)
{
    return TransfersStopped() || static_cast<CurlReceiver*>(self)->m_stall.Stalled() ? 1 : 0;
}

void CurlReceiver::HeaderLine(std::string_view line)
{
    m_stall.Moved();
    // Interim answers (1xx) and redirects that curl goes on to follow are not the answer.
    if (m_head.Take(line))
        m_answered = true;
}

bool CurlReceiver::HeadCutShort() const
{
    // curl takes a connection closed inside the headers for the end of an empty answer.
    return m_head.Status() != 0 && !m_answered;
}

bool CurlReceiver::Append(std::string_view bytes)
{
    m_stall.Moved();
    if (bytes.size() > m_limits.maxBodyBytes - m_body.size()) {
        // The body fails whatever it holds: let it go now, rather than hold it while its text
        // is decoded only to be dropped.
        m_tooLarge = true;
        std::string().swap(m_body);
        return false;
    }
    m_body.append(bytes);
    m_answered = true;
    return true;
}

}  // namespace net
