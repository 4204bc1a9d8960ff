#include "platform/net/EasyHandle.h"

#include "platform/net/CurlLibrary.h"
#include "platform/net/Proxy.h"
#include "platform/net/SharedConnections.h"

namespace net {

void EasyHandle::Cleanup::operator()(CURL* handle) const
{
    Curl().easyCleanup(handle);
}

EasyHandle::EasyHandle(const CurlLimits& limits, const std::string& agent, const char* protocols)
    : m_handle(Curl().easyInit())
{
    if (!m_handle)
        throw CurlError(CURLE_FAILED_INIT, "curl_easy_init");
    Set(CURLOPT_ERRORBUFFER, m_errorBuffer.data());
    Set(CURLOPT_NOSIGNAL, 1L);
    Set(CURLOPT_USERAGENT, agent.c_str());
    Set(CURLOPT_PROTOCOLS_STR, protocols);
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
    Set(CURLOPT_MAXCONNECTS, kIdleConnectionsKept);
    if (const auto& proxy = ProxyChosen()) {
        // "" is no proxy for libcurl, whatever the environment says; a proxy chosen serves every
        // host, whatever no_proxy says.
        Set(CURLOPT_PROXY, proxy->address.c_str());
        Set(CURLOPT_NOPROXY, "");
    }
}

}  // namespace net
