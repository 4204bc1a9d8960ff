/*
 * Keeps small texts as extended attributes of an open file, reached through the descriptor alone,
 * so the path goes unused.
 */
#include "download/FileAttribute.h"

#include <sys/xattr.h>

namespace download {

std::optional<std::string> ReadAttribute(int fd, const std::filesystem::path&, const char* name)
{
    std::string value(kMaxAttributeBytes, '\0');
    const ssize_t size = ::fgetxattr(fd, name, value.data(), value.size());
    // A value larger than the buffer fails with ERANGE, so it reads as none, just like a missing
    // attribute.
    if (size < 0)
        return std::nullopt;
    value.resize(static_cast<std::size_t>(size));
    return value;
}

void KeepAttribute(int fd, const std::filesystem::path&, const char* name, std::string_view value)
{
    if (value.size() <= kMaxAttributeBytes)
        ::fsetxattr(fd, name, value.data(), value.size(), 0);
}

void RemoveAttribute(int fd, const std::filesystem::path&, const char* name)
{
    ::fremovexattr(fd, name);
}

}  // namespace download
