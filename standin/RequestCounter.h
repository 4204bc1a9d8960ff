#pragma once

#include <map>
#include <mutex>
#include <string>

namespace standin {

// Counts requests per address (path and query), for tests that check how often a client asked.
// Safe to use from the server's worker threads at once.
class RequestCounter {
public:
    using Counts = std::map<std::string, int>;

    // Returns the address's count including this request.
    int Add(const std::string& address);
    Counts Snapshot() const;
    // Returns the counts as they were before they were cleared.
    Counts Reset();

private:
    mutable std::mutex m_mutex;
    Counts m_counts;
};

}  // namespace standin
