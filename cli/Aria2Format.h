#pragma once

#include <string>

#include "cli/CliOutput.h"

// An aria2 input file that keeps the songs' names: for each song its link, then "  out=" and the
// file name aria2 saves it under.
CliOutput FormatAria2(const AlbumResult& result);

// "NN. NAME.ext", UTF-8: NN the song's number with zeros in front up to the width of the album's
// song count, .ext from the link as written ("" when its last path piece has no dot). "/", "\\"
// and control characters become "_", and the name is shortened to keep the whole within 255 bytes,
// so the file lands in the download folder itself. The number in front means the file name is
// never empty, "." or "..", nor hidden, whatever the song's name.
std::string Aria2FileName(const SongEntry& song, int songCount);
