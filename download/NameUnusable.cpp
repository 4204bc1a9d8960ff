/*
 * Turns a file's status into the translated reason it cannot be a song's file, or nothing when it
 * can. PartFile throws these reasons as NameUnusable, asking WhyNotAFile before it takes the lock
 * and WhyNotWritable after.
 */
#include "download/NameUnusable.h"

#include "messages/Translate.h"
#include "text/Utf8Path.h"

namespace download {

std::optional<std::string> WhyNotAFile(const FileStatus& status, const std::filesystem::path& path)
{
    const std::string name = text::Utf8OfPath(path.filename());
    if (status.kind == FileStatus::Kind::Regular)
        return std::nullopt;
    if (status.kind == FileStatus::Kind::Link)
        return messages::Format(messages::Tr("%s is a symbolic link, which is never followed"), name.c_str());
    if (status.kind == FileStatus::Kind::Folder)
        return messages::Format(messages::Tr("%s is a folder, not a file"), name.c_str());
    return messages::Format(messages::Tr("%s is not a regular file"), name.c_str());
}

std::optional<std::string> WhyNotWritable(const FileStatus& status, const std::filesystem::path& path)
{
    // The kind is checked first because a folder often has a link count above 1 and would be
    // called a hard link.
    if (auto why = WhyNotAFile(status, path))
        return why;
    // A count of 0, an open file whose last name was removed, passes.
    if (status.names > 1)
        return messages::Format(messages::Tr("%s has another name too (a hard link), which is never written through"),
                                text::Utf8OfPath(path.filename()).c_str());
    return std::nullopt;
}

std::string SavedElsewhere()
{
    return messages::Tr("another run is saving this file at the same time; run again once it has ended");
}

}  // namespace download
