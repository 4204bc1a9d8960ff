#pragma once

#include "extract/AlbumJob.h"

// Told what an album job does as it goes: the window repaints, a terminal shows progress. Places
// count from 0. Every call does nothing unless overridden.
class AlbumJobObserver {
public:
    virtual ~AlbumJobObserver() = default;
    // The album page fetch is over. `fetched`: the address opened and the wait message stands in
    // its place, even when the page's body was empty; otherwise the address stays.
    virtual void AlbumPageFetched(bool /*fetched*/) {}
    virtual void SongStarted(int /*place*/, int /*count*/) {}
    // `resolved` is the filed entry, or nullptr when the song failed.
    virtual void SongFinished(int /*place*/, int /*count*/, const SongEntry* /*resolved*/) {}
};
