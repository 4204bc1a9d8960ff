#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "cli/CliOutput.h"

// The shape the link-list formats share. Standard output: for each resolved song that has a link,
// its link on a line of its own, then the lines `optionLines` gives for it, if any. A song with an
// empty link is left out: its line would mean nothing, and lines after it would be read as
// belonging to the song before. Standard error: the job's message when it ended with one, or
// which songs have no link.
CliOutput ListResolvedSongs(const AlbumResult& result,
                            const std::function<std::string(const SongEntry&)>& optionLines = {});

// The link as one line, UTF-8, with control characters written as "%0A" and the like, so that a
// link cut from a page with a line break in it cannot add a line of its own.
std::string LinkLine(std::u16string_view link);
