#include "download/NameUnusable.h"

#include "messages/Translate.h"

namespace download {

std::optional<std::string> WhyNotAFile(const struct stat& status, const std::filesystem::path& path)
{
    const std::string name = path.filename().string();
    if (S_ISREG(status.st_mode))
        return std::nullopt;
    if (S_ISLNK(status.st_mode))
        return messages::Format(messages::Tr("%s is a symbolic link, which is never followed"), name.c_str());
    if (S_ISDIR(status.st_mode))
        return messages::Format(messages::Tr("%s is a folder, not a file"), name.c_str());
    return messages::Format(messages::Tr("%s is not a regular file"), name.c_str());
}

std::optional<std::string> WhyNotWritable(const struct stat& status, const std::filesystem::path& path)
{
    if (auto why = WhyNotAFile(status, path))
        return why;
    if (status.st_nlink > 1)
        return messages::Format(messages::Tr("%s has another name too (a hard link), which is never written through"),
                                path.filename().string().c_str());
    return std::nullopt;
}

std::string SavedElsewhere()
{
    return messages::Tr("another run is saving this file at the same time; run again once it has ended");
}

}  // namespace download
