/*
 * Each call takes the same mutex and keeps it until the wrapped observer returns, so calls from
 * several threads reach it one after another. The lock goes before the test of the pointer, and it
 * is released even when the observer throws. The observer must not call back into this object from
 * inside a call: the mutex is not recursive.
 */
#include "extract/LockedObserver.h"

void LockedObserver::AlbumPageFetched(bool fetched)
{
    const std::scoped_lock lock(m_mutex);
    if (m_observer)
        m_observer->AlbumPageFetched(fetched);
}

void LockedObserver::SongStarted(int place, int count)
{
    const std::scoped_lock lock(m_mutex);
    if (m_observer)
        m_observer->SongStarted(place, count);
}

void LockedObserver::SongSkipped(int place, int count)
{
    const std::scoped_lock lock(m_mutex);
    if (m_observer)
        m_observer->SongSkipped(place, count);
}

void LockedObserver::SongFinished(int place, int count, const SongEntry* resolved)
{
    const std::scoped_lock lock(m_mutex);
    if (m_observer)
        m_observer->SongFinished(place, count, resolved);
}

void LockedObserver::RetryScheduled(int place, int attempt, int maxAttempts)
{
    const std::scoped_lock lock(m_mutex);
    if (m_observer)
        m_observer->RetryScheduled(place, attempt, maxAttempts);
}

void LockedObserver::PagePaused(int place)
{
    const std::scoped_lock lock(m_mutex);
    if (m_observer)
        m_observer->PagePaused(place);
}
