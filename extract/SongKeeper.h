#pragma once

#include <optional>
#include <string>

#include "attempts/GivenUp.h"
#include "extract/AlbumJob.h"

// The front end's part in an album job's songs, one object for all of it: the album's title once
// its songs are counted, which songs it sets aside, which it knows already, and each song resolved.
// The observer only watches; this decides. Every call does nothing unless overridden.
class SongKeeper {
public:
    virtual ~SongKeeper() = default;
    // Once the album page's songs are counted, before they are listed and resolved, with the
    // album's title (AlbumTitle): the terminal front end writes it into the files it saves.
    virtual void AlbumListed(const std::optional<std::u16string>& /*title*/) {}
    // Asked once for each listed song, on the job's thread, before any song is resolved; the song
    // has its number, its id and its page address. True sets it aside: no request is made for its
    // page, it goes to job.skipped and the observer hears SongSkipped.
    virtual bool SetAside(const SongEntry& /*song*/) { return false; }
    // Asked for each song to resolve (`songCount` songs in all), on the thread that would resolve
    // it, before any request for its page: true when the front end knows the song already and has
    // filled in its name and link, as its page gave them to an earlier run. The song then counts
    // as resolved, without a request, as if its page had just been read.
    virtual bool Known(SongEntry& /*song*/, int /*songCount*/) { return false; }
    // Runs on the thread that resolved a song, right after, before that thread takes another song:
    // the terminal front end hands the song to the threads that save the files there, so that
    // files are fetched while later songs are still being resolved. What it throws ends the job as
    // a failed song page read would.
    virtual void Resolved(const SongEntry& /*song*/, int /*songCount*/, const attempts::GivenUp& /*givenUp*/) {}
};
