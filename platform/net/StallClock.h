#pragma once

#include <chrono>

#include "platform/net/InternetException.h"

namespace net {

// Fails a transfer that receives nothing for `timeout`. The clock runs only once connected; until
// then the connect time-out governs. libcurl asks Stalled from its progress callback.
class StallClock {
public:
    explicit StallClock(std::chrono::milliseconds timeout) : m_timeout(timeout) {}

    void Connected();
    bool IsConnected() const { return m_connected; }
    // Something arrived: a header line or a piece of the body.
    void Moved()
    {
        m_lastMoved = Clock::now();
        m_held = false;
    }
    // The program holds the transfer back (a rate limit): the clock stops until the next Moved.
    void Hold() { m_held = true; }
    // Whether nothing has arrived for the time-out while the transfer was not held back; once
    // true, HasStalled stays true.
    bool Stalled();
    bool HasStalled() const { return m_stalled; }
    // The layer's error for a stalled transfer.
    CInternetException Failure() const;

private:
    using Clock = std::chrono::steady_clock;

    std::chrono::milliseconds m_timeout;
    bool m_connected = false;
    bool m_held = false;
    Clock::time_point m_lastMoved = Clock::now();
    bool m_stalled = false;
};

}  // namespace net
