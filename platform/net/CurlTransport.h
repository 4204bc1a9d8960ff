#pragma once

#include <chrono>
#include <cstddef>

#include "platform/net/Transport.h"

namespace net {

struct CurlLimits {
    std::chrono::milliseconds connectTimeout;
    // An answer that delivers nothing for this long fails.
    std::chrono::milliseconds stallTimeout;
    // A larger body is a read error at its first read, none of it kept, so memory stays bounded
    // whatever a server sends.
    std::size_t maxBodyBytes;
};

// The limits the build chose: the CMake cache variables SORVANE_NET_CONNECT_TIMEOUT_MS,
// SORVANE_NET_STALL_TIMEOUT_MS and SORVANE_NET_MAX_BODY_BYTES (60 s, 60 s and 64 MiB by default).
CurlLimits BuiltInLimits();

// The real transport: one libcurl easy handle per connection, synchronous. Redirects are
// followed (at most 10, to http and https only); the proxy comes from the standard environment
// variables; TLS peers are verified. Connections may be made and used on several threads at once,
// each on one thread.
class CurlTransport : public Transport {
public:
    explicit CurlTransport(CurlLimits limits = BuiltInLimits());
    std::unique_ptr<Connection> Connect(const std::string& agent) override;

    // curl_global_init, once per process; later calls do nothing. Throws CInternetException when
    // it fails.
    static void InitialiseCurl();

private:
    CurlLimits m_limits;
};

}  // namespace net
