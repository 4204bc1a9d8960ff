#pragma once

#include <curl/curl.h>

#include <array>
#include <memory>
#include <string>

#include "platform/net/CurlError.h"
#include "platform/net/CurlTransport.h"

namespace net {

// One libcurl easy handle set up as every transfer of this layer is: the agent string, the proxy
// from the standard environment variables unless the program chose one (UseProxy), redirects followed (at most 10, to http and https
// only), TLS peers verified, the connect time-out and the low-speed limit of `limits`, and the
// connections kept alive for the whole process (SharedConnections). Nothing else carries over
// from one handle to the next.
class EasyHandle {
public:
    // `protocols`: the schemes an address may have, as CURLOPT_PROTOCOLS_STR takes them.
    // Throws CInternetException when libcurl cannot make or set up the handle.
    EasyHandle(const CurlLimits& limits, const std::string& agent, const char* protocols);

    CURL* Get() const { return m_handle.get(); }
    // The error text of the last failed perform, or of an option refused.
    const char* ErrorBuffer() const { return m_errorBuffer.data(); }
    void ClearError() { m_errorBuffer.fill('\0'); }

    template <typename Value>
    void Set(CURLoption option, Value value)
    {
        SetOption(m_handle.get(), option, value, m_errorBuffer.data());
    }

private:
    struct Cleanup {
        void operator()(CURL* handle) const;
    };

    std::unique_ptr<CURL, Cleanup> m_handle;
    std::array<char, CURL_ERROR_SIZE> m_errorBuffer{};
};

}  // namespace net
