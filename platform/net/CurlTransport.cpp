#include "platform/net/CurlTransport.h"

#include <curl/curl.h>

#include <array>
#include <optional>

#include "platform/net/BufferedResponse.h"
#include "platform/net/CurlError.h"
#include "platform/net/CurlLibrary.h"
#include "platform/net/CurlReceiver.h"
#include "platform/net/SharedConnections.h"

namespace net {
namespace {

constexpr long kIdleConnectionsKept = 64;

struct EasyCleanup {
    void operator()(CURL* handle) const { Curl().easyCleanup(handle); }
};

// One easy handle. Open performs the whole transfer and hands back its body; a failure before
// the answer's headers is raised here, one after them when the body is read.
class CurlConnection : public Connection {
public:
    CurlConnection(const CurlLimits& limits, const std::string& agent) : m_limits(limits), m_handle(Curl().easyInit())
    {
        if (!m_handle)
            throw CurlError(CURLE_FAILED_INIT, "curl_easy_init");
        Set(CURLOPT_ERRORBUFFER, m_errorBuffer.data());
        Set(CURLOPT_NOSIGNAL, 1L);
        Set(CURLOPT_USERAGENT, agent.c_str());
        Set(CURLOPT_PROTOCOLS_STR, "http,https,ftp,file");
        Set(CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
        Set(CURLOPT_FOLLOWLOCATION, 1L);
        Set(CURLOPT_MAXREDIRS, 10L);
        Set(CURLOPT_SSL_VERIFYPEER, 1L);
        Set(CURLOPT_SSL_VERIFYHOST, 2L);
        // A proxy's own "200 Connection established" must not pass for the answer.
        Set(CURLOPT_SUPPRESS_CONNECT_HEADERS, 1L);
        Set(CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(limits.connectTimeout.count()));
        Set(CURLOPT_LOW_SPEED_LIMIT, limits.lowSpeedBytesPerSecond);
        Set(CURLOPT_LOW_SPEED_TIME, static_cast<long>(limits.lowSpeedTime.count()));
        Set(CURLOPT_SHARE, SharedConnections());
        // How many idle connections the shared cache keeps when this handle's transfer ends: by
        // default 5, fewer than the threads of a --jobs run, which would then connect over and over.
        Set(CURLOPT_MAXCONNECTS, kIdleConnectionsKept);
    }

    std::unique_ptr<Response> Open(const std::string& url) override
    {
        CurlReceiver transfer(m_limits);
        transfer.Attach(m_handle.get(), m_errorBuffer.data());
        Set(CURLOPT_URL, url.c_str());
        m_errorBuffer.fill('\0');

        const CURLcode result = Curl().easyPerform(m_handle.get());
        std::optional<CInternetException> failure;
        if (transfer.Failed(result)) {
            failure = transfer.Failure(result, m_errorBuffer.data());
            if (!transfer.Answered())
                throw *failure;
        }
        return std::make_unique<BufferedResponse>(transfer.TakeBody(), std::move(failure));
    }

private:
    template <typename Value>
    void Set(CURLoption option, Value value)
    {
        SetOption(m_handle.get(), option, value, m_errorBuffer.data());
    }

    CurlLimits m_limits;
    std::unique_ptr<CURL, EasyCleanup> m_handle;
    std::array<char, CURL_ERROR_SIZE> m_errorBuffer{};
};

}  // namespace

CurlTransport::CurlTransport(CurlLimits limits) : m_limits(limits) {}

void CurlTransport::InitialiseCurl()
{
    static const CURLcode result = Curl().globalInit(CURL_GLOBAL_DEFAULT);
    if (result != CURLE_OK)
        throw CurlError(result, "curl_global_init");
}

std::unique_ptr<Connection> CurlTransport::Connect(const std::string& agent)
{
    InitialiseCurl();
    return std::make_unique<CurlConnection>(m_limits, agent);
}

}  // namespace net
