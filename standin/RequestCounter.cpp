#include "standin/RequestCounter.h"

#include <cstdio>
#include <utility>

namespace standin {
namespace {

std::string JsonString(const std::string& text)
{
    std::string quoted = "\"";
    for (const char c : text) {
        if (c == '"' || c == '\\') {
            quoted += '\\';
            quoted += c;
        } else if (static_cast<unsigned char>(c) < 0x20) {
            char escape[7];
            std::snprintf(escape, sizeof escape, "\\u%04x", static_cast<unsigned>(c));
            quoted += escape;
        } else {
            quoted += c;
        }
    }
    return quoted + "\"";
}

}  // namespace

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
    std::string json = "{";
    for (const auto& [address, count] : counts) {
        if (json.size() > 1)
            json += ", ";
        json += JsonString(address) + ": " + std::to_string(count);
    }
    return json + "}";
}

}  // namespace standin
