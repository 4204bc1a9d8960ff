#pragma once

#include <chrono>
#include <functional>

#include "extract/GivenUp.h"

// What happens between the failed attempts at one address. The fetch loops call BeforeRetry with
// the number of the attempt that comes next (2 .. kMaxAttempts): it tells the listener, then
// waits. By default no one is told and nothing is waited for: the attempts follow at once.
class RetryPacing {
public:
    using Listener = std::function<void(int attempt)>;

    RetryPacing() = default;
    RetryPacing(std::chrono::milliseconds wait, Listener listener, GivenUp givenUp = {});

    // False when the address is given up instead, or the program was interrupted (net::StopTransfers)
    // before or during the wait: no attempt is to follow.
    [[nodiscard]] bool BeforeRetry(int attempt) const;

private:
    bool IsGivenUp() const { return m_givenUp && m_givenUp(); }

    std::chrono::milliseconds m_wait{0};
    Listener m_listener;
    GivenUp m_givenUp;
};
