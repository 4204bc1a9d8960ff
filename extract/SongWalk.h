#pragma once

#include <string>

#include "extract/AlbumJob.h"
#include "extract/AlbumJobObserver.h"

// Adds the number of download icons found from position 1 on to job.nSongCount: one icon per song.
void CountSongs(const std::u16string& page, AlbumJob& job);

// Resolves the album's songs in page order into job.songs and job.failed, telling `observer`
// about each song.
void ResolveAllSongs(AlbumJob& job, const std::u16string& albumPage, AlbumJobObserver* observer = nullptr);
