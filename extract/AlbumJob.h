#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "extract/ResolvedSongs.h"

// A song's place in the album counts from 0 wherever the code keeps one (nPlace, AlbumJob::failed,
// the observer's calls); users read place + 1, which strNumber holds as text for the report.
struct SongEntry {
    std::u16string strNumber;  // place + 1 as text: "1", "2", ...
    std::u16string strId;  // cut from the album page
    std::u16string strName;  // from the song page, character references decoded
    std::u16string strPageUrl;  // the song's download page
    std::u16string strLink;  // the direct link to the song's file
    int nPlace = 0;
};

// A song record for `place`, numbered.
SongEntry NumberedSong(int place);

// One album job. Once walked, every place 0 .. nSongCount - 1 stands in exactly one list:
// as the entry numbered place + 1 in `songs`, in `failed`, in `skipped`, or in `unselected`.
struct AlbumJob {
    std::int32_t nSongCount = 0;
    ResolvedSongs songs;
    std::vector<std::int32_t> failed;
    // The places the front end set aside unresolved (SongKeeper::SetAside), in page order;
    // always empty in the window.
    std::vector<std::int32_t> skipped;
    // The places the front end left out (AlbumJobOptions::selectSong), in page order; always
    // empty in the window.
    std::vector<std::int32_t> unselected{};
};
