#include "download/FileRequestListener.h"

#include <string>

namespace download {

FileAttempt::FileAttempt(FileRequestListener* listener, int place, int attempt, int maxAttempts)
    : m_listener(listener), m_place(place), m_attempt(attempt), m_maxAttempts(maxAttempts)
{
    if (m_listener)
        m_recording.emplace();
}

void FileAttempt::Told(std::string_view notCounted) const
{
    // No request when the transfer could not even be set up.
    if (!m_recording || !m_recording->Last())
        return;
    m_listener->FileRequestEnded(m_place, {m_attempt, m_maxAttempts, *m_recording->Last(), std::string(notCounted)});
}

}  // namespace download
