#include "cli/DownloadFolder.h"

#include <system_error>

#include "download/FileSystem.h"
#include "messages/Translate.h"
#include "text/Utf8Path.h"

namespace cli {

void CheckDownloadFolder(const CliOptions& options)
{
    if (!options.downloadFolder)
        return;
    // The folder, or the nearest parent that is there, which the missing folders are made in.
    std::filesystem::path there = *options.downloadFolder;
    std::error_code error;
    while (!std::filesystem::exists(std::filesystem::symlink_status(there, error))) {
        // Windows' device names (CON, NUL...) open in every folder, unseen by the C++ library.
        if (download::NamesADevice(there))
            throw UsageError(messages::Format(messages::Tr("--download: '%s' names a device, not a folder"),
                                              text::Utf8OfPath(there).c_str()));
        const std::filesystem::path parent = there.parent_path();
        if (parent.empty() || parent == there)
            return;  // the current folder, or the root
        there = parent;
    }
    const std::filesystem::file_status status = std::filesystem::status(there, error);
    switch (status.type()) {
    case std::filesystem::file_type::directory:
    case std::filesystem::file_type::none:  // not known: making the folder says why
        return;
    case std::filesystem::file_type::regular:
        throw UsageError(messages::Format(messages::Tr("--download: '%s' is a file, not a folder"),
                                          text::Utf8OfPath(there).c_str()));
    case std::filesystem::file_type::not_found:  // the name is there, as a link
        throw UsageError(messages::Format(messages::Tr("--download: '%s' is a symbolic link to nothing"),
                                          text::Utf8OfPath(there).c_str()));
    default:
        throw UsageError(
            messages::Format(messages::Tr("--download: '%s' is not a folder"), text::Utf8OfPath(there).c_str()));
    }
}

}  // namespace cli
