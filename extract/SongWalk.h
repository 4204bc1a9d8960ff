#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "extract/AlbumJob.h"
#include "extract/AlbumJobObserver.h"
#include "extract/AlbumJobOptions.h"

// The album page is read as its UTF-8 bytes came, never decoded whole: only the pieces kept are.
// Positions count as in its decoded text, whose searches end at its first U+0000.

// Adds the number of download icons found from position 1 on to job.nSongCount: one icon per song.
void CountSongs(std::string_view albumPage, AlbumJob& job);

// The walk of the album's songs: ResolveAllSongs lists the job.nSongCount songs of `albumPage`, lets
// the page go (for a long album it is the largest thing held) and resolves them.
//
// Its first step lists the `count` songs as the page lists them, in page order: each numbered and,
// when it has a song block, with its id and its page address (none for a count of 0 or less).
// Blocks follow each other in page order, so once one is missing, so are all after it: those songs
// have an empty page address.
// Each song's id is the kSongIdLength code units of the decoded text after the block marker's
// next one. The list keeps only the ids, one after another in one text: it stands beside the
// album page, and a long album's entries would outweigh the page; each song's entry is made when
// it is asked for.
class SongList {
public:
    int Count() const { return m_count; }
    // The song at `place` (0 .. Count() - 1), as listed.
    SongEntry Entry(int place) const;

private:
    friend SongList ListSongs(std::string_view albumPage, int count);

    int m_count = 0;
    std::u16string m_ids;
    std::vector<std::uint32_t> m_idEnds;  // in m_ids, one for each song with a block
};
SongList ListSongs(std::string_view albumPage, int count);
// Then each listed song is resolved into job.songs and job.failed, both in page order, telling
// `observer` about each song; a song without a page address fails without a request, but for those
// options.selectSong leaves out (job.unselected) and those the keeper (options.songs) sets aside
// (job.skipped), which are not asked for at all, and those it knows, which resolve without a
// request. Each song resolved goes to the keeper and then to job.songs without its page address,
// which is needed no more. With options.jobs
// above 1 several songs are resolved at once, on threads of their own; the job ends the same
// whatever the number.
void ResolveAllSongs(AlbumJob& job, std::string albumPage, AlbumJobObserver* observer, const AlbumJobOptions& options);
