#pragma once

#include <string>

#include <vector>

#include "cli/AlbumRunner.h"
#include "cli/CliOutput.h"

namespace cli {

// One JSON object on standard output, whatever the outcome, with its keys in this order:
// {"address": ..., "title": ..., "songCount": 11, "songs": [{"number": 1, "name": ..., "link": ...}, ...],
//  "failed": [3, 7], "message": null}
// "title" is the album page's title, null when it has none; "failed" holds song numbers counted from 1; "message" is the job's message when it ended with
// one (the counts are then 0 and the lists empty). Indented by two spaces, one value per line.
// With --download (AlbumSongs::Saving), each song also gives the "file" it was saved as (with
// --embed-metadata, and "untagged": why, when that file was saved without its tags), and the document
// ends with "notSaved": [{"number": 3, "reason": ...}], the songs that resolved but were not saved
// (they are among "failed" too). With --download-archive, the songs that the archive held and that
// were therefore neither resolved nor fetched follow "failed" as "archived": [2, 5], numbers
// counted from 1, when there are any: they are in neither "songs" nor "failed".
CliOutput FormatJson(const std::u16string& address, const AlbumSongs& songs);

// Several albums: one array holding each album's object in order; an album that ended with an
// error gives {"address": ..., "error": ...}.
std::string FormatJsonAlbums(const std::vector<AlbumEnd>& albums);

}  // namespace cli
