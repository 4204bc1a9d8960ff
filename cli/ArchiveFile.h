#pragma once

#include <memory>

#include "cli/Options.h"
#include "download/DownloadArchive.h"

namespace cli {

// The download archive that --download-archive names, read once for the whole command; none
// without the option. Throws UsageError naming the file when it cannot be read, or could not take
// a line (found before any song is fetched).
std::unique_ptr<download::DownloadArchive> OpenDownloadArchive(const CliOptions& options);

}  // namespace cli
