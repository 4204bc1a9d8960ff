#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include "cli/AlbumSongs.h"
#include "cli/SongFileNames.h"
#include "extract/AlbumRun.h"

namespace cli {

// The playlist that --write-playlist writes beside an album's saved files, for players that read
// a folder's playlist rather than its tags: "#EXTM3U", "#PLAYLIST:TITLE" when the album page has a
// title, then for each song in album order "#EXTINF:-1,NN. NAME" and its file's name, relative to
// the playlist. The songs listed are those saved (fetched, or there already), and those set aside
// as archived whose file stands in `folder` under the song's number ("07. " and anything but a
// .part or a playlist; exactly one such file), since their names are not known in this run.
std::string AlbumPlaylistText(const AlbumSongs& songs, const std::filesystem::path& folder);

// What the playlist is named: the album's title made safe as a file name (download::PlaylistFileName),
// else `fallback` (the album's id), in the portable form with --portable-names.
std::string AlbumPlaylistName(const AlbumResult& result, const std::string& fallback, bool portable);

// Writes the playlist as `folder`/NAME.m3u8 (download::ReplaceWholeFile, in the portable form when the
// file system refuses the name; NAME-N.m3u8, N the album's number, when an earlier album of the
// run wrote NAME.m3u8 there) and gives its path; none when it would list no song, so that a
// playlist written before is never replaced by an empty one. Throws download::SaveError, and
// download::NameUnusable when the name is a folder, a FIFO or a device, which is left as it is.
std::optional<std::filesystem::path> WriteAlbumPlaylist(const std::filesystem::path& folder,
                                                        const std::u16string& address, const SongFileNames& names,
                                                        const AlbumSongs& songs);

}  // namespace cli
