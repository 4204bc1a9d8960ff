#pragma once

#include <string>
#include <string_view>

#include "cli/CliOutput.h"

// One JSON object on standard output, whatever the outcome:
// {"address": ..., "songCount": 11, "songs": [{"number": 1, "name": ..., "link": ...}, ...],
//  "failed": [3, 7], "message": null}
// "failed" holds song numbers counted from 1; "message" is the job's message when it ended with
// one (the counts are then 0 and the lists empty).
CliOutput FormatJson(const std::u16string& address, const AlbumResult& result);

// The text as a JSON string, quotes included, UTF-8.
std::string JsonString(std::u16string_view text);
