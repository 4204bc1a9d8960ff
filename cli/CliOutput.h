#pragma once

#include <string>

#include <map>

#include "cli/AlbumDownload.h"
#include "cli/Options.h"
#include "extract/AlbumRun.h"

namespace cli {

// What the command gives for a finished job: its output in the chosen format and its exit status.

// What the command writes, UTF-8: `out` to standard output, `err` to standard error.
struct CliOutput {
    std::string out;
    std::string err;
};

// The finished job in the chosen format; `address` is the address as given. `saved`: how saving
// each resolved song ended, with --download.
CliOutput FormatOutcome(OutputFormat format, const std::u16string& address, const AlbumResult& result,
                        const std::map<int, SavedSong>* saved = nullptr);

// 0 when every song was resolved, 3 when some failed, 4 when the job ended with a message.
int ExitStatus(const AlbumResult& result);

}  // namespace cli
