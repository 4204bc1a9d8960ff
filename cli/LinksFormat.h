#pragma once

#include "cli/CliOutput.h"

// The direct links alone, one per line, for `wget -i -`, `aria2c -i -` and link-only clipboard tools.
CliOutput FormatLinks(const AlbumResult& result);
