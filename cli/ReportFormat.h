#pragma once

#include "cli/CliOutput.h"

// What the Download page's edit box shows at the end, report or message alike, on standard output.
CliOutput FormatReport(const AlbumResult& result);
