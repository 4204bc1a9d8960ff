// The one file that reads the limits' build settings.
#include "platform/net/CurlTransport.h"

#include <limits>
#include <optional>

// Page text positions are ints, and a body decodes to at most one UTF-16 code unit per byte: a
// body at the cap must stay addressable.
static_assert(SORVANE_NET_MAX_BODY_BYTES <= std::numeric_limits<int>::max(),
              "SORVANE_NET_MAX_BODY_BYTES must not pass the largest int");

namespace net {

namespace {

std::optional<CurlLimits>& ChosenLimits()
{
    static std::optional<CurlLimits> limits;
    return limits;
}

}  // namespace

CurlLimits Limits()
{
    if (const std::optional<CurlLimits>& chosen = ChosenLimits())
        return *chosen;
    return {.connectTimeout = std::chrono::milliseconds(SORVANE_NET_CONNECT_TIMEOUT_MS),
            .stallTimeout = std::chrono::milliseconds(SORVANE_NET_STALL_TIMEOUT_MS),
            .maxBodyBytes = std::size_t{SORVANE_NET_MAX_BODY_BYTES},
            .lowSpeedBytesPerSecond = SORVANE_NET_LOW_SPEED_BYTES_PER_S,
            .lowSpeedTime = std::chrono::seconds(SORVANE_NET_LOW_SPEED_TIME_S)};
}

void UseLimits(CurlLimits limits)
{
    ChosenLimits() = limits;
}

}  // namespace net
