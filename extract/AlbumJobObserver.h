#pragma once

#include "extract/AlbumJob.h"

// Told what an album job does as it goes: the window repaints, a terminal shows progress. Places
// count from 0; a song call's `count` is the album's songs less those left out
// (AlbumJobOptions::selectSong). Every call does nothing unless overridden. When songs are
// resolved on several threads, the calls come from those threads, one at a time.
class AlbumJobObserver {
public:
    // The place RetryScheduled names for the album page.
    static constexpr int kAlbumPage = -1;

    virtual ~AlbumJobObserver() = default;
    // The album page fetch is over. `fetched`: the address opened, even when the page's body was
    // empty; the front end shows the wait message then.
    virtual void AlbumPageFetched(bool /*fetched*/) {}
    virtual void SongStarted(int /*place*/, int /*count*/) {}
    // The song was set aside unresolved (SongKeeper::SetAside): it neither starts nor finishes.
    virtual void SongSkipped(int /*place*/, int /*count*/) {}
    // `resolved` is the song's entry, or nullptr when the song failed.
    virtual void SongFinished(int /*place*/, int /*count*/, const SongEntry* /*resolved*/) {}
    // An attempt at the page of the song at `place` (or of the album page, kAlbumPage) failed;
    // attempt number `attempt` of at most `maxAttempts` follows once the retry wait, if any, is over.
    virtual void RetryScheduled(int /*place*/, int /*attempt*/, int /*maxAttempts*/) {}
    // A request for the page at `place` waits for its start, kept apart from the request before
    // (AlbumJobOptions::pageStarts).
    virtual void PagePaused(int /*place*/) {}
};
