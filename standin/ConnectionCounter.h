#pragma once

#include <atomic>
#include <cstddef>
#include <mutex>
#include <set>

namespace standin {

// What the stand-in's connections cost: how many it accepted and the bytes it sent on them.
struct ConnectionTotals {
    long long connections = 0;
    long long bytesSent = 0;

    bool operator==(const ConnectionTotals&) const = default;
};

// Counts connections and bytes sent; safe to use from the server's worker threads at once. A byte
// counts as sent once it has left the connection's socket buffer, as a network would carry it:
// on loopback the kernel takes a megabyte or more from each connection at once, however slowly
// the client reads.
class ConnectionCounter {
public:
    // A connection accepted on `socket`; its buffer is watched until Closed.
    void Opened(int socket);
    // Before `socket` is closed: what its buffer still holds counts as sent, as the kernel sends it.
    void Closed(int socket);
    void AddSent(std::size_t bytes) { m_bytesSent += static_cast<long long>(bytes); }

    ConnectionTotals Snapshot() const;
    // Returns the totals as they were before they were cleared; the bytes still in a buffer then
    // count after.
    ConnectionTotals Reset();

private:
    // The bytes the open connections' buffers hold; m_mutex held.
    long long Unsent() const;

    std::atomic<long long> m_connections = 0;
    std::atomic<long long> m_bytesSent = 0;  // handed to the sockets, sent or not
    mutable std::mutex m_mutex;
    std::set<int> m_open;  // guarded by m_mutex
};

}  // namespace standin
