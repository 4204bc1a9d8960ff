/*
 * Paces retries like a gate: an end to return, or none to go on, with a stop reported as a value.
 */
#include "attempts/RetryPacing.h"

#include <algorithm>

#include "platform/net/TransferStop.h"

RetryPacing::RetryPacing(std::chrono::milliseconds wait, Listener listener, GivenUp givenUp)
    : m_wait(wait), m_listener(std::move(listener)), m_givenUp(std::move(givenUp))
{
}

std::optional<AttemptsEnd> RetryPacing::BeforeRetry(int attempt, std::chrono::milliseconds longer) const
{
    // Checked first, so that a lost job neither tells the listener nor waits.
    if (IsGivenUp())
        return Ending();
    if (m_listener)
        m_listener(attempt);
    // The longer pause wins: 2 s usual and 5 s asked for wait 5 s.
    if (!net::WaitUnlessStopped(std::max(m_wait, longer)))
        return AttemptsEnd::Stopped;
    return Ending();
}

std::optional<AttemptsEnd> RetryPacing::Ending() const
{
    // An interrupted program ends the whole run, which outweighs a job given up.
    if (net::TransfersStopped())
        return AttemptsEnd::Stopped;
    if (IsGivenUp())
        return AttemptsEnd::GaveUp;
    return std::nullopt;
}
