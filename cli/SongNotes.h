#pragma once

#include <string>

#include "cli/AlbumSongs.h"
#include "cli/Options.h"
#include "extract/AlbumRun.h"

namespace cli {

// What standard error says of an album's songs, a line "sorvane-cli: ..." each: which have no
// link (in the formats that list links: the report says so itself, json lists them), which the
// download archive held (in every format but json, which lists them), and, with --download, each
// song that resolved but was not saved, with why (in every format). `album` names the album among
// several (AlbumName); empty for the command's only album. For a job that ended with a message
// (the formats show it), why: the album page's last error, or the HTTP error status it came with.
std::string SongNotes(OutputFormat format, const AlbumSongs& songs, const std::string& album = {});

// A line for each song aria2 left out (CliOutput::unlisted), with why: "song 3 was not listed: ...".
std::string UnlistedNotes(const std::map<int, std::string>& unlisted, const std::string& album = {});

// Whether --songs left out every song of the walked album, which then counts as one without a
// song (status 4); NoSongKept says so (SongNotes for the only album, the failure line among
// several, json's "message").
bool KeepsNoSong(const AlbumResult& result);
std::string NoSongKept(const AlbumJob& job);

// How the notes name album `number` of `count`: "album 2 of 5 (ADDRESS)".
std::string AlbumName(std::size_t number, std::size_t count, const std::u16string& address);

}  // namespace cli
