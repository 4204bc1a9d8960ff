#pragma once

#include <mutex>

#include "extract/AlbumJobObserver.h"

// Passes every call on to `observer` (none: nothing happens), one call at a time, whichever
// thread makes it.
class LockedObserver : public AlbumJobObserver {
public:
    explicit LockedObserver(AlbumJobObserver* observer) : m_observer(observer) {}

    void AlbumPageFetched(bool fetched) override;
    void SongStarted(int place, int count) override;
    void SongSkipped(int place, int count) override;
    void SongFinished(int place, int count, const SongEntry* resolved) override;
    void RetryScheduled(int place, int attempt, int maxAttempts) override;
    void PagePaused(int place) override;

private:
    AlbumJobObserver* m_observer;
    std::mutex m_mutex;
};
