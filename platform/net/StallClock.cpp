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
    // What arrives after the time-out comes too late: the transfer is failing already.
    m_stalled = m_stalled || (m_connected && !m_held && Clock::now() - m_lastMoved >= m_timeout);
    return m_stalled;
}

CInternetException StallClock::Failure() const
{
    return CurlError(CURLE_OPERATION_TIMEDOUT, "nothing arrived for " + std::to_string(m_timeout.count()) + " ms");
}

}  // namespace net
