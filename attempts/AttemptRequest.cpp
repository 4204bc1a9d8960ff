/*
 * Holds a recording only when there is a listener, and passes the last recorded request on to it.
 */
#include "attempts/AttemptRequest.h"

#include <string>
#include <utility>

namespace attempts {

AttemptRequest::AttemptRequest(Listener listener, int attempt, int maxAttempts)
    : m_listener(std::move(listener)), m_attempt(attempt), m_maxAttempts(maxAttempts)
{
    if (m_listener)
        m_recording.emplace();
}

void AttemptRequest::Tell(std::string_view notCounted) const
{
    // An engaged recording also proves the listener is callable.
    if (!m_recording || !m_recording->Last())
        return;
    m_listener({m_attempt, m_maxAttempts, *m_recording->Last(), std::string(notCounted)});
}

}  // namespace attempts
