/*
 * Opens the archive the options name, or gives null without one, and turns an unreadable archive
 * into a usage error that names the file.
 */
#include "cli/ArchiveFile.h"

#include "messages/Translate.h"

namespace cli {

std::unique_ptr<download::DownloadArchive> OpenDownloadArchive(const CliOptions& options)
{
    if (!options.downloadArchive)
        return nullptr;
    try {
        return std::make_unique<download::DownloadArchive>(*options.downloadArchive);
    } catch (const download::ArchiveUnreadable& error) {
        const std::string file = options.downloadArchive->string();
        // 0 means there is no system error to explain, so the message gives the reason itself.
        if (error.Error() == 0)
            throw UsageError(messages::Format(messages::Tr("cannot read '%s': not a regular file"), file.c_str()));
        throw CannotRead(file, error.Error());
    }
}

}  // namespace cli
