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
    // A transfer that moves fewer bytes a second than this, on average over lowSpeedTime, fails:
    // a server that drips a byte now and then, just inside the stall time, cannot hold it for hours.
    long lowSpeedBytesPerSecond;
    std::chrono::seconds lowSpeedTime;
};

// The process's limits: those UseLimits gave, else those the build chose, the CMake cache variables
// SORVANE_NET_CONNECT_TIMEOUT_MS, SORVANE_NET_STALL_TIMEOUT_MS, SORVANE_NET_MAX_BODY_BYTES,
// SORVANE_NET_LOW_SPEED_BYTES_PER_S and SORVANE_NET_LOW_SPEED_TIME_S (60 s, 60 s, 64 MiB, and 100
// bytes a second over 60 s by default).
CurlLimits Limits();

// Replaces the build's limits for the rest of the process, so that tests against hostile servers end
// soon; the programs never call it. Called at start-up, before any thread or transfer reads them.
void UseLimits(CurlLimits limits);

// The real transport: one libcurl easy handle per session, synchronous, over connections kept alive
// for the whole process (SharedConnections). Redirects are followed (at most 10, to http and https
// only); the proxy comes from the standard environment variables; TLS peers are verified. Connections may be made and used on several threads at once,
// each on one thread.
class CurlTransport : public Transport {
public:
    explicit CurlTransport(CurlLimits limits = Limits());
    std::unique_ptr<Connection> Connect(const std::string& agent) override;

    // curl_global_init, once per process; later calls do nothing. Throws CInternetException when
    // it fails.
    static void InitialiseCurl();

private:
    CurlLimits m_limits;
};

}  // namespace net
