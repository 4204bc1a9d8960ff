#include "extract/RetryPacing.h"

#include <thread>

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
    if (m_wait > std::chrono::milliseconds::zero())
        std::this_thread::sleep_for(m_wait);
    return !IsGivenUp();
}
