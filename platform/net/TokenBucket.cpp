#include "platform/net/TokenBucket.h"

#include <algorithm>

namespace net {
namespace {

constexpr long kLeastReadBytes = 1024;
constexpr long kMostReadBytes = 16 * 1024;

}  // namespace

TokenBucket::TokenBucket(std::uint64_t bytesPerSecond, Clock::time_point now)
    : m_rate(bytesPerSecond), m_burst(std::max(1.0, static_cast<double>(bytesPerSecond) / 20)), m_tokens(m_burst),
      m_filled(now)
{
}

bool TokenBucket::TryTake(std::size_t bytes, Clock::time_point now)
{
    Refill(now);
    if (m_tokens < 1)
        return false;
    m_tokens -= static_cast<double>(bytes);
    return true;
}

TokenBucket::Clock::time_point TokenBucket::RoomAt() const
{
    if (m_tokens >= 1)
        return m_filled;
    // Aimed at half a token more than needed, so that rounding can never leave the bucket a hair
    // short at that time; the half stays in the bucket.
    const std::chrono::duration<double> wait((1.5 - m_tokens) / static_cast<double>(m_rate));
    return m_filled + std::chrono::ceil<Clock::duration>(wait);
}

void TokenBucket::Refill(Clock::time_point now)
{
    if (now <= m_filled)
        return;
    const double seconds = std::chrono::duration<double>(now - m_filled).count();
    m_tokens = std::min(m_burst, m_tokens + seconds * static_cast<double>(m_rate));
    m_filled = now;
}

long ReadBytesUnder(std::uint64_t bytesPerSecond)
{
    return static_cast<long>(std::clamp<std::uint64_t>(bytesPerSecond / 10, kLeastReadBytes, kMostReadBytes));
}

}  // namespace net
