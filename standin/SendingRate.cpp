/*
 * Paces sending with a token bucket: Await refills it and sleeps until a whole token is there, but
 * takes none; the caller must pass what it really sent to Spend.
 */
#include "standin/SendingRate.h"

#include <algorithm>
#include <cmath>

namespace standin {

std::size_t BurstBytes(int bytesPerSecond)
{
    // 1000 bytes a second give 50. Below 20 the division gives 0, and a bucket capped there would
    // never let Await finish.
    return std::max<std::size_t>(1, static_cast<std::size_t>(bytesPerSecond) / 20);
}

SendingRate::SendingRate(int bytesPerSecond)
    : m_bytesPerSecond(bytesPerSecond), m_tokens(static_cast<double>(BurstBytes(bytesPerSecond)))
{
}

std::size_t SendingRate::Await(std::size_t wanted, const StopSignal& stop)
{
    if (m_bytesPerSecond == 0)
        return wanted;
    for (Refill(); m_tokens < 1; Refill()) {
        const double seconds = (1 - m_tokens) / m_bytesPerSecond;
        // Rounded up, so that a wait under a millisecond does not become a busy loop of zero
        // sleeps.
        const auto wait = std::chrono::milliseconds(static_cast<long long>(std::ceil(seconds * 1000)));
        if (!stop.Sleep(wait))
            return 0;
    }
    return std::min(wanted, static_cast<std::size_t>(m_tokens));
}

void SendingRate::Spend(std::size_t sent)
{
    if (m_bytesPerSecond != 0)
        m_tokens -= static_cast<double>(sent);
}

void SendingRate::Refill()
{
    const Clock::time_point now = Clock::now();
    const double seconds = std::chrono::duration<double>(now - m_filled).count();
    m_tokens = std::min(m_tokens + seconds * m_bytesPerSecond, static_cast<double>(BurstBytes(m_bytesPerSecond)));
    m_filled = now;
}

}  // namespace standin
