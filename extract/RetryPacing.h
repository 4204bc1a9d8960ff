#pragma once

#include <chrono>
#include <functional>

// What happens between the failed attempts at one address. The fetch loops call BeforeRetry with
// the number of the attempt that comes next (2 .. kMaxAttempts): it tells the listener, then
// waits. By default no one is told and nothing is waited for: the attempts follow at once.
class RetryPacing {
public:
    using Listener = std::function<void(int attempt)>;

    RetryPacing() = default;
    RetryPacing(std::chrono::milliseconds wait, Listener listener);

    void BeforeRetry(int attempt) const;

private:
    std::chrono::milliseconds m_wait{0};
    Listener m_listener;
};
