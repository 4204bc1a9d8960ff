#pragma once

#include <string>

#include "cli/AlbumOutcome.h"
#include "cli/Options.h"

// What the command writes, UTF-8: `out` to standard output, `err` to standard error.
struct CliOutput {
    std::string out;
    std::string err;
};

CliOutput FormatOutcome(OutputFormat format, const AlbumOutcome& outcome);
