#pragma once

#include <filesystem>
#include <vector>

// The files a playlist names, in order, as a media player reads an M3U: blank lines and "#"
// lines skipped ("\r\n" taken as a line's end), each entry a path relative to the playlist's
// folder unless it is absolute.
std::vector<std::filesystem::path> PlaylistEntries(const std::filesystem::path& playlist);
