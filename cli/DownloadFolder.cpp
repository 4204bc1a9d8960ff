#include "cli/DownloadFolder.h"

#include <system_error>

#include "messages/Translate.h"

namespace cli {

void CheckDownloadFolder(const CliOptions& options)
{
    if (!options.downloadFolder)
        return;
    // The folder, or the nearest parent that is there, which the missing folders are made in.
    std::filesystem::path there = *options.downloadFolder;
    std::error_code error;
    while (!std::filesystem::exists(std::filesystem::symlink_status(there, error))) {
        const std::filesystem::path parent = there.parent_path();
        if (parent.empty() || parent == there)
            return;  // the current folder, or the root
        there = parent;
    }
    const std::filesystem::file_status status = std::filesystem::status(there, error);
    if (std::filesystem::exists(status) && !std::filesystem::is_directory(status))
        throw UsageError(
            messages::Format(messages::Tr("--download: '%s' is a file, not a folder"), there.c_str()));
}

}  // namespace cli
