#include "platform/net/StallClock.h"

#include <string>

#include "platform/net/CurlError.h"

namespace net {

void StallClock::Connected()
{
    m_connected = true;
    Moved();
}

bool StallClock::Stalled()
{
    m_stalled = m_connected && !m_held && Clock::now() - m_lastMoved >= m_timeout;
    return m_stalled;
}

CInternetException StallClock::Failure() const
{
    return CurlError(CURLE_OPERATION_TIMEDOUT, "nothing arrived for " + std::to_string(m_timeout.count()) + " ms");
}

}  // namespace net
