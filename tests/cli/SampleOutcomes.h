#pragma once

#include <string>
#include <vector>

#include "extract/AlbumRun.h"

namespace clitest {

// The address the sample jobs were run on.
inline const std::u16string kSampleAddress = u"http://music.test/music/album?id=Btestalbum0000001";

// A resolved song as the walk files it.
SongEntry Song(int number, std::u16string name, std::u16string link);

// A job that counted `songCount` songs, resolved `songs`, failed the places in `failed` and set
// aside those in `skipped` (counted from 0), with the report the window would show for it.
AlbumResult Walked(int songCount, std::vector<SongEntry> songs, std::vector<std::int32_t> failed = {},
                   std::vector<std::int32_t> skipped = {});

// A job that ended with a message before any song was counted.
AlbumResult EndedWith(std::u16string message, AlbumOutcome outcome = AlbumOutcome::NoSongs);

}  // namespace clitest
