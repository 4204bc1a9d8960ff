#pragma once

#include <string>

#include "extract/AlbumJob.h"

// Told about each song as the walk goes; places count from 0. Both calls do nothing unless
// overridden.
class SongProgress {
public:
    virtual ~SongProgress() = default;
    virtual void SongStarted(int /*place*/, int /*count*/) {}
    // `resolved` is the filed entry, or nullptr when the song failed.
    virtual void SongFinished(int /*place*/, int /*count*/, const SongEntry* /*resolved*/) {}
};

// Resolves the album's songs in page order into job.songs and job.failed.
void ResolveAllSongs(AlbumJob& job, const std::u16string& albumPage, SongProgress* progress = nullptr);
