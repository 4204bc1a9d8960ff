/*
 * Opens the archive the options name, or gives null without one, and turns its two exceptions into
 * usage errors, which RunCli prints before any album runs.
 */
#include "cli/ArchiveFile.h"

#include <cstring>

#include "messages/Translate.h"
#include "text/Utf8Path.h"

namespace cli {

std::unique_ptr<download::DownloadArchive> OpenDownloadArchive(const CliOptions& options)
{
    if (!options.downloadArchive)
        return nullptr;
    try {
        return std::make_unique<download::DownloadArchive>(*options.downloadArchive);
    } catch (const download::ArchiveUnreadable& error) {
        const std::string file = options.downloadArchive->string();
        // Zero means there is no errno to explain, so the message is about the kind of file
        // instead.
        if (error.Error() == 0)
            throw NotARegularFile(file);
        throw CannotRead(file, error.Error());
    } catch (const download::ArchiveUnwritable& error) {
        throw UsageError(messages::Format(messages::Tr("cannot add to the download archive '%s': %s"),
                                          text::Utf8OfPath(*options.downloadArchive).c_str(),
                                          std::strerror(error.Error())));
    }
}

}  // namespace cli
