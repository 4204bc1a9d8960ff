#pragma once

#include <string>

#include "extract/AlbumJob.h"

namespace cli {

// How the command names the songs' files, for --download and the aria2 format alike, so that
// both give every song the same file.
struct SongFileNames {
    // The album's folder inside the download folder, "" for the download folder itself (one
    // album): with several, each album has its own, so that two albums' song 1 never meet.
    std::string albumFolder{};
    bool portable = false;  // --portable-names: the form FAT, exFAT and NTFS take, for every song

    // "NN. NAME.EXT" (download::SongFileName), in the portable form when asked.
    std::string FileName(const SongEntry& song, int songCount) const;
    // The same name in the form every file system takes, for a file system that refuses the first.
    std::string PortableFileName(const SongEntry& song, int songCount) const;
    // The file name after the album's folder: "ALBUM_ID/NN. NAME.EXT", or the name alone.
    std::string RelativePath(const SongEntry& song, int songCount) const;
};

}  // namespace cli
