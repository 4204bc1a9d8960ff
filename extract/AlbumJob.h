#pragma once

#include <cstdint>
#include <string>
#include <vector>

// Retries after a first failed attempt: an address is tried at most kMaxRetries + 1 times.
inline constexpr int kMaxRetries = 25;
// Attempts at one address: the first and its retries.
inline constexpr int kMaxAttempts = kMaxRetries + 1;

struct SongEntry {
    std::u16string strNumber;  // place in the album from 1, "1", "2", ...
    std::u16string strId;  // cut from the album page
    std::u16string strName;  // from the song page, character references decoded
    std::u16string strPageUrl;  // the song's download page
    std::u16string strLink;  // the direct link to the song's file
};

// One album job. Once walked, every place 0 .. nSongCount - 1 stands in exactly one list:
// as the entry numbered place + 1 in `songs`, or in `failed`.
struct AlbumJob {
    std::int32_t nSongCount = 0;
    std::vector<SongEntry> songs;
    std::vector<std::int32_t> failed;
};
