#pragma once

#include "cli/Options.h"

namespace cli {

// Checks, before anything is fetched, that --download names a folder or a place where one can be
// made: throws UsageError naming the file when the folder, or the nearest of its parents that is
// there, is a file, a FIFO or a device, or a symbolic link to nothing.
void CheckDownloadFolder(const CliOptions& options);

}  // namespace cli
