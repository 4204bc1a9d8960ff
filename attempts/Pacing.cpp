/*
 * Turns waits into three results: go on, GaveUp, or a thrown net::Stopped. Both waits tell the
 * listener first, then check through Ending whether the run still goes on.
 */
#include "attempts/Pacing.h"

#include <algorithm>

#include "platform/net/TransferStop.h"

namespace attempts {

Pacing::Pacing(std::chrono::milliseconds wait, Listener listener, GivenUp givenUp, std::shared_ptr<StartSpacing> spacing)
    : m_wait(wait), m_listener(std::move(listener)), m_givenUp(std::move(givenUp)), m_spacing(std::move(spacing))
{
}

std::optional<End> Pacing::BeforeRetry(int attempt, std::chrono::milliseconds longer) const
{
    // Already given up: no pause is announced, and Ending still lets a stop throw.
    if (IsGivenUp())
        return Ending();
    // With m_wait 500 ms and longer 2000 ms, this waits 2000 and sets asked; equal values leave it
    // false.
    const Pause pause{.attempt = attempt, .wait = std::max(m_wait, longer), .asked = longer > m_wait};
    if (m_listener)
        m_listener(pause);
    if (!net::WaitUnlessStopped(pause.wait))
        throw net::Stopped();
    return Ending();
}

std::optional<End> Pacing::BeforeAttempt(int attempt) const
{
    if (!m_spacing)
        return std::nullopt;
    // NextStart books the slot at once, so it stays taken even if the wait is stopped.
    const Pause pause{.attempt = attempt, .wait = m_spacing->NextStart(), .spaced = true};
    if (pause.wait.count() == 0)
        return std::nullopt;
    if (m_listener)
        m_listener(pause);
    if (!net::WaitUnlessStopped(pause.wait))
        throw net::Stopped();
    return Ending();
}

std::optional<End> Pacing::Ending() const
{
    // A stop ends the whole run, which outweighs a job given up.
    net::ThrowIfStopped();
    if (IsGivenUp())
        return End::GaveUp;
    return std::nullopt;
}

}  // namespace attempts
