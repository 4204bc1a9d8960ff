// The one file that reads the limits' build settings, so that a test build can link a copy of it
// made with other values.
#include "platform/net/CurlTransport.h"

namespace net {

CurlLimits BuiltInLimits()
{
    return {std::chrono::milliseconds(SORVANE_NET_CONNECT_TIMEOUT_MS),
            std::chrono::milliseconds(SORVANE_NET_STALL_TIMEOUT_MS), std::size_t{SORVANE_NET_MAX_BODY_BYTES}};
}

}  // namespace net
