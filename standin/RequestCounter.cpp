#include "standin/RequestCounter.h"

#include <nlohmann/json.hpp>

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
    return std::exchange(m_counts, {});
}

std::string CountsAsJson(const RequestCounter::Counts& counts)
{
    nlohmann::ordered_json json = nlohmann::ordered_json::object();
    for (const auto& [address, count] : counts)
        json[address] = count;
    // A client may send bytes that are not UTF-8 in its request line; they are counted all the same.
    return json.dump(2, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

}  // namespace standin
