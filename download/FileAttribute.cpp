#include "download/FileAttribute.h"

#include <sys/xattr.h>

namespace download {
namespace {

// Larger than any attribute written: a record or a mark holds a link, a name and a few numbers.
constexpr std::size_t kMaxAttributeBytes = 16 * 1024;

}  // namespace

std::optional<std::string> ReadAttribute(int fd, const char* name)
{
    std::string value(kMaxAttributeBytes, '\0');
    const ssize_t size = ::fgetxattr(fd, name, value.data(), value.size());
    if (size < 0)
        return std::nullopt;
    value.resize(static_cast<std::size_t>(size));
    return value;
}

void KeepAttribute(int fd, const char* name, std::string_view value)
{
    if (value.size() <= kMaxAttributeBytes)
        ::fsetxattr(fd, name, value.data(), value.size(), 0);
}

}  // namespace download
