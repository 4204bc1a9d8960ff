/*
 * Hands out start times under one lock, each call booking its slot before its caller waits.
 */
#include "attempts/StartSpacing.h"

#include <algorithm>

namespace attempts {

StartSpacing::StartSpacing(std::chrono::milliseconds spacing, bool random)
    : m_spacing(spacing), m_random(random), m_draws(std::random_device{}())
{
}

std::chrono::milliseconds StartSpacing::NextStart()
{
    const std::scoped_lock lock(m_mutex);
    const Clock::time_point now = Clock::now();
    // With a fixed 1000 ms spacing, calls at 0 and 200 ms start at 0 and 1000: the second waits
    // 800, and m_next becomes 2000.
    const Clock::time_point start = std::max(now, m_next);
    m_next = start + Spacing();
    // Rounded up, so that a wait never ends before its start.
    return std::chrono::ceil<std::chrono::milliseconds>(start - now);
}

// Called with m_mutex held, since drawing changes m_draws.
StartSpacing::Clock::duration StartSpacing::Spacing()
{
    if (!m_random)
        return m_spacing;
    std::uniform_real_distribution<double> factor(0.5, 1.5);
    return std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double, std::milli>(
        static_cast<double>(m_spacing.count()) * factor(m_draws)));
}

}  // namespace attempts
