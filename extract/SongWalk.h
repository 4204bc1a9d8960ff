#pragma once

#include <string>

#include "extract/AlbumJob.h"
#include "extract/AlbumJobObserver.h"

// Resolves the album's songs in page order into job.songs and job.failed, telling `observer`
// about each song.
void ResolveAllSongs(AlbumJob& job, const std::u16string& albumPage, AlbumJobObserver* observer = nullptr);
