#include "extract/RetryPacing.h"

#include <thread>

RetryPacing::RetryPacing(std::chrono::milliseconds wait, Listener listener)
    : m_wait(wait), m_listener(std::move(listener))
{
}

void RetryPacing::BeforeRetry(int attempt) const
{
    if (m_listener)
        m_listener(attempt);
    if (m_wait > std::chrono::milliseconds::zero())
        std::this_thread::sleep_for(m_wait);
}
