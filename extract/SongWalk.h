#pragma once

#include <string>

#include "extract/AlbumJob.h"
#include "extract/AlbumJobObserver.h"
#include "extract/AlbumJobOptions.h"

// Adds the number of download icons found from position 1 on to job.nSongCount: one icon per song.
void CountSongs(const std::u16string& page, AlbumJob& job);

// Resolves the album's songs into job.songs and job.failed, both in page order, telling
// `observer` about each song. With options.jobs above 1 several songs are resolved at once, on
// threads of their own; the job ends the same whatever the number.
void ResolveAllSongs(AlbumJob& job, const std::u16string& albumPage, AlbumJobObserver* observer = nullptr,
                     const AlbumJobOptions& options = {});
