#include "extract/RetryPacing.h"

#include "platform/net/TransferStop.h"

RetryPacing::RetryPacing(std::chrono::milliseconds wait, Listener listener, GivenUp givenUp)
    : m_wait(wait), m_listener(std::move(listener)), m_givenUp(std::move(givenUp))
{
}

bool RetryPacing::BeforeRetry(int attempt) const
{
    if (IsGivenUp())
        return false;
    if (m_listener)
        m_listener(attempt);
    // An interrupted program gives every address up, during the wait too.
    if (!net::WaitUnlessStopped(m_wait))
        return false;
    return !IsGivenUp();
}
