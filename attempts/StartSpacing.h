#pragma once

#include <chrono>
#include <mutex>
#include <random>

namespace attempts {

// Keeps the starts of requests that share it apart, whichever thread makes them: each starts at
// least the spacing after the one before (with `random`, a spacing of its own, from half to one and
// a half times it), for a service that blocks an address asking too often. Safe from any thread.
class StartSpacing {
public:
    StartSpacing(std::chrono::milliseconds spacing, bool random);

    // Takes the next start and says how long the caller waits for it (zero when it may start now):
    // the caller's request then starts once that wait is over.
    std::chrono::milliseconds NextStart();

private:
    using Clock = std::chrono::steady_clock;

    Clock::duration Spacing();

    std::mutex m_mutex;
    std::chrono::milliseconds m_spacing;
    bool m_random;
    std::mt19937 m_draws;
    // The earliest time the next request may start; none has started before it was ever taken.
    Clock::time_point m_next{};
};

}  // namespace attempts
