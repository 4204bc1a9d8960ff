#pragma once

#include <chrono>
#include <cstddef>

#include "platform/net/Transport.h"

namespace net {

struct CurlLimits {
    std::chrono::milliseconds connectTimeout{60'000};
    // An answer that delivers nothing for this long fails.
    std::chrono::milliseconds stallTimeout{60'000};
    // A larger body is a read error, so memory stays bounded whatever a server sends.
    std::size_t maxBodyBytes = std::size_t{64} << 20;
};

// The real transport: one libcurl easy handle per connection, synchronous. Redirects are
// followed (at most 10, to http and https only); the proxy comes from the standard environment
// variables; TLS peers are verified. Connections may be made and used on several threads at once,
// each on one thread.
class CurlTransport : public Transport {
public:
    explicit CurlTransport(CurlLimits limits = {});
    std::unique_ptr<Connection> Connect(const std::string& agent) override;

    // curl_global_init, once per process; later calls do nothing. Throws CInternetException when
    // it fails.
    static void InitialiseCurl();

private:
    CurlLimits m_limits;
};

}  // namespace net
