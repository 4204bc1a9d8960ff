#pragma once

#include <string>
#include <vector>

#include "extract/AlbumJob.h"
#include "extract/AlbumJobObserver.h"
#include "extract/AlbumJobOptions.h"

// Adds the number of download icons found from position 1 on to job.nSongCount: one icon per song.
void CountSongs(const std::u16string& page, AlbumJob& job);

// The walk of the album's songs, in two steps, so that the album page need not be kept while songs
// are resolved. First the `count` songs as the page lists them, in page order: each numbered and,
// when it has a song block, with its id and its page address (none for a count of 0 or less).
// Blocks follow each other in page order, so once one is missing, so are all after it: those songs
// keep an empty page address.
std::vector<SongEntry> ListSongs(const std::u16string& albumPage, int count);
// Then each listed song is resolved into job.songs and job.failed, both in page order, telling
// `observer` about each song; a song without a page address fails without a request, but for those
// options.skipSong sets aside (job.skipped), which are not asked for at all, and those
// options.knownSong knows, which resolve without a request. A song tried lets go of its page
// address, which is needed no more. With options.jobs
// above 1 several songs are resolved at once, on threads of their own; the job ends the same
// whatever the number.
void ResolveListedSongs(AlbumJob& job, std::vector<SongEntry> songs, AlbumJobObserver* observer,
                        const AlbumJobOptions& options);
