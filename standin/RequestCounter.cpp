/*
 * Tallies requests by address in one map, under a single mutex.
 */
#include "standin/RequestCounter.h"

#include <utility>

namespace standin {

int RequestCounter::Add(const std::string& address)
{
    const std::lock_guard lock(m_mutex);
    return ++m_counts[address];
}

RequestCounter::Counts RequestCounter::Snapshot() const
{
    const std::lock_guard lock(m_mutex);
    return m_counts;
}

RequestCounter::Counts RequestCounter::Reset()
{
    const std::lock_guard lock(m_mutex);
    // Copied out and cleared under one lock, so no request is lost between.
    return std::exchange(m_counts, {});
}

}  // namespace standin
