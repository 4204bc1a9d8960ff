#pragma once

#include <filesystem>
#include <optional>
#include <ostream>
#include <string>

#include "cli/AlbumSongs.h"
#include "cli/ExitStatus.h"
#include "cli/Options.h"
#include "cli/SongFileNames.h"
#include "download/DownloadArchive.h"
#include "extract/AlbumRun.h"

namespace cli {

// How one album of the command ended.
struct AlbumEnd {
    std::u16string address;
    std::optional<AlbumSongs> songs{};  // none when an error ended the job
    std::string error{};  // that error's text
    SongFileNames names;  // how its songs' files are named
    // The error was the disk's (full, or a folder that cannot be written or made): no other album
    // could be saved either, so the command ends.
    bool endsRun = false;
};

// Error when an error ended the album, else what its songs give (AlbumSongs::Status).
ExitStatus StatusOf(const AlbumEnd& album);

// Runs the album at `address` as `options` say, with --download saving its songs as `names` says
// inside the download folder; with `archive` (--download-archive), the songs it holds are set
// aside unresolved and each song saved is recorded in it; with --write-playlist, the playlist of
// the saved files is written beside them. Progress goes to `err` when `showProgress` (a terminal), and with
// --verbose a line for every request, each line after `label` ("[album 2/5] " or ""). An error
// ends this album alone (an album's folder that is a link, a file or a FIFO too), but for a disk
// error (AlbumEnd::endsRun). A playlist whose name is a folder is a note on `err`, not an error.
// A stop (Ctrl-C) ends the album like an error; the caller ends the command once
// net::EveryTransferStopped().
AlbumEnd RunOneAlbum(const std::u16string& address, const CliOptions& options, const SongFileNames& names,
                     download::DownloadArchive* archive, std::ostream& err, bool showProgress,
                     const std::string& label);

}  // namespace cli
