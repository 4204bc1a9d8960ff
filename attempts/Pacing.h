#pragma once

#include <chrono>
#include <functional>
#include <memory>
#include <optional>

#include "attempts/End.h"
#include "attempts/GivenUp.h"
#include "attempts/StartSpacing.h"

namespace attempts {

// A pause before another attempt, as the pacing's listener hears of it.
struct Pause {
    int attempt = 0;  // the attempt that comes after it: 2 .. the last
    std::chrono::milliseconds wait{0};
    // The wait is the longer one the attempt that failed asked for (a server's Retry-After), not
    // the usual.
    bool asked = false;
    // The wait keeps this attempt's start apart from the requests before it (StartSpacing), and
    // comes after the pause between two attempts, if any.
    bool spaced = false;
};

// What happens between the failed attempts at one thing. The attempt loop (attempts::Make) calls
// BeforeRetry with the number of the attempt that comes next (2 .. its last): it tells the
// listener which attempt that is and how long it waits, then waits. By default no one is told and
// nothing is waited for: the attempts follow at once. With a StartSpacing, every attempt, the first
// included, waits for its start too (BeforeAttempt), told to the listener as a spaced pause.
class Pacing {
public:
    using Listener = std::function<void(const Pause& pause)>;

    Pacing() = default;
    Pacing(std::chrono::milliseconds wait, Listener listener, GivenUp givenUp = {},
           std::shared_ptr<StartSpacing> spacing = {});

    // None when attempt number `attempt` may follow, after the pause (or `longer`, when an attempt
    // asked for a longer one); GaveUp when the attempts are given up. Throws net::Stopped when the
    // program is stopped (net::StopEveryTransfer) before or during the pause.
    [[nodiscard]] std::optional<End> BeforeRetry(int attempt, std::chrono::milliseconds longer = {}) const;
    // None when attempt number `attempt` may start now, after the spacing's wait, if any; GaveUp
    // when the attempts were given up during that wait. Throws net::Stopped as BeforeRetry does.
    [[nodiscard]] std::optional<End> BeforeAttempt(int attempt) const;

private:
    bool IsGivenUp() const { return m_givenUp && m_givenUp(); }
    // How the attempts end now, if they do; throws net::Stopped once stopped.
    std::optional<End> Ending() const;

    std::chrono::milliseconds m_wait{0};
    Listener m_listener;
    GivenUp m_givenUp;
    std::shared_ptr<StartSpacing> m_spacing;
};

}  // namespace attempts
