#pragma once

#include <string>

#include <vector>

#include "cli/AlbumRunner.h"
#include "cli/ExitStatus.h"
#include "cli/Options.h"
#include "extract/AlbumRun.h"

namespace cli {

// What the command gives for a finished job: its output in the chosen format and its exit status.

// What the command writes, UTF-8: `out` to standard output, `err` to standard error.
struct CliOutput {
    std::string out{};
    std::string err{};
    // The songs aria2 left out, by place, and why: an earlier song of the run has their out= name
    // (without --download). They fail as songs not saved do.
    std::map<int, std::string> unlisted{};
};

// The finished job's songs in the chosen format; `address` is the address as given. `names`: how
// the songs' files are named.
CliOutput FormatOutcome(OutputFormat format, const std::u16string& address, const AlbumSongs& songs,
                        const SongFileNames& names = {});

// One album of the command as its only one: an album that ended with an error gives nothing on
// stdout and the error on stderr.
CliOutput FormatAlbum(OutputFormat format, const AlbumEnd& album);

// Several albums in one output that a script reads with one parse: report separates the albums by
// a line "==> ADDRESS <==", links, aria2 and m3u list every album's songs in order (m3u under one
// head), json is one array of the albums' objects. stderr gets what each album gives there, then
// names every album that failed (an error, no album page, no song) and why. `albums` are those
// run of the `given` the command was given (fewer when one ended the run); each note counts them
// all: "album 2 of 5".
CliOutput FormatAlbums(OutputFormat format, const std::vector<AlbumEnd>& albums, std::size_t given);

// Success when every song was resolved, SomeFailed when some failed, NoAlbum when the job ended
// with a message.
ExitStatus StatusOf(const AlbumResult& result);
// The worst of the albums' statuses, in this order: Error, then NoAlbum, then SomeFailed, then Success.
ExitStatus WorstStatus(const std::vector<AlbumEnd>& albums);

}  // namespace cli
