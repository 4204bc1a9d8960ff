// The one file that reads the limits' build settings, so that a test build can link a copy of it
// made with other values.
#include "platform/net/CurlTransport.h"

#include <limits>

// Page text positions are ints, and a body decodes to at most one UTF-16 code unit per byte: a
// body at the cap must stay addressable.
static_assert(SORVANE_NET_MAX_BODY_BYTES <= std::numeric_limits<int>::max(),
              "SORVANE_NET_MAX_BODY_BYTES must not pass the largest int");

namespace net {

CurlLimits BuiltInLimits()
{
    return {std::chrono::milliseconds(SORVANE_NET_CONNECT_TIMEOUT_MS),
            std::chrono::milliseconds(SORVANE_NET_STALL_TIMEOUT_MS), std::size_t{SORVANE_NET_MAX_BODY_BYTES},
            SORVANE_NET_LOW_SPEED_BYTES_PER_S, std::chrono::seconds(SORVANE_NET_LOW_SPEED_TIME_S)};
}

}  // namespace net
