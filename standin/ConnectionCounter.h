#pragma once

#include <atomic>
#include <cstddef>

namespace standin {

// What the stand-in's connections cost: how many it accepted and the bytes it sent on them.
struct ConnectionTotals {
    long long connections = 0;
    long long bytesSent = 0;

    bool operator==(const ConnectionTotals&) const = default;
};

// Counts connections and bytes sent; safe to use from the server's worker threads at once.
class ConnectionCounter {
public:
    void AddConnection() { ++m_connections; }
    void AddSent(std::size_t bytes) { m_bytesSent += static_cast<long long>(bytes); }

    ConnectionTotals Snapshot() const { return {m_connections, m_bytesSent}; }
    // Returns the totals as they were before they were cleared.
    ConnectionTotals Reset() { return {m_connections.exchange(0), m_bytesSent.exchange(0)}; }

private:
    std::atomic<long long> m_connections = 0;
    std::atomic<long long> m_bytesSent = 0;
};

}  // namespace standin
