#pragma once

#include <string>
#include <string_view>

#include "cli/AlbumSongs.h"
#include "cli/CliOutput.h"
#include "cli/SongFileNames.h"

namespace cli {

// The plain-text formats, UTF-8 with "\n" line breaks.
//
// report: what the Download page's edit box shows at the end, report or message alike, on
// standard output.
//
// links and aria2 list the resolved songs that have a link, each link on a line of its own; a
// song with an empty link is left out, since its line would mean nothing and the lines after it
// would be read as belonging to the song before. Standard error gets the job's message when it
// ended with one (what it says of the songs is SongNotes'). links gives the links alone, for `wget -i -`,
// `aria2c -i -` and link-only clipboard tools; aria2 follows each link with "  out=" and the file
// name aria2 saves it under (`names`: the same as --download gives, the album's folder
// included), so that the files keep the songs' names.
//
// The songs the download archive held (--download-archive) were not resolved: no format lists
// them, since neither their names nor their links are known in this run.

CliOutput FormatReport(const AlbumResult& result);
CliOutput FormatLinks(const AlbumResult& result);
// A song whose out= name an earlier song of the run has (a template without {number}) is left out,
// as saving leaves it unsaved: `saving` (--download), it is the song not saved for that reason,
// else it is CliOutput::unlisted.
CliOutput FormatAria2(const AlbumResult& result, const SongFileNames& names = {}, bool saving = false);
// m3u: an extended M3U playlist, UTF-8, for a media player: the head kM3uHead, once for the whole
// output, then for every resolved song "#EXTINF:-1,NN. NAME" and its link, or with --download
// (AlbumSongs::Saving) for every song saved the path of its file relative to the download folder. The playlist of one album
// names it after the head, "#PLAYLIST:TITLE", when its page has a title (M3uHead); a playlist of
// several albums has no such line, since no one album's title names it.
inline constexpr std::string_view kM3uHead = "#EXTM3U\n";
std::string M3uHead(const AlbumResult& result);
CliOutput FormatM3uEntries(const AlbumSongs& songs);

// A playlist title keeps every character a player shows; a line break or another control
// character, which would break the playlist's lines, becomes a blank.
std::string PlaylistText(std::u16string_view text);
// The song's title in a playlist: "NN. NAME", the number as wide as in its file's name.
std::string PlaylistTitle(const SongEntry& song, int songCount);

// The link as one line, UTF-8, with control characters written as "%0A" and the like, so that a
// link cut from a page with a line break in it cannot add a line of its own; a first blank or "#"
// is written "%20" or "%23", so that aria2 takes the line for an address, not an option or a comment.
std::string LinkLine(std::u16string_view link);

}  // namespace cli
