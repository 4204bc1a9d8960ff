/*
 * Answers through direct system calls, or with constants where Linux leaves nothing to ask, and
 * keeps no state between calls.
 */
#include "tests/download/SystemFiles.h"

#include <sys/stat.h>
#include <sys/xattr.h>

std::optional<std::string> UserAttribute(const std::filesystem::path& file, const char* name)
{
    // Linux caps an attribute's value at 64 KiB, so one call with this buffer suffices.
    std::string value(64 * 1024, '\0');
    const ssize_t size = ::getxattr(file.c_str(), name, value.data(), value.size());
    if (size < 0)
        return std::nullopt;
    // An attribute set to nothing gives an empty string, not nullopt.
    value.resize(static_cast<std::size_t>(size));
    return value;
}

bool SetUserAttribute(const std::filesystem::path& file, const char* name, const std::string& value)
{
    return ::setxattr(file.c_str(), name, value.data(), value.size(), 0) == 0;
}

bool MakeFifo(const std::filesystem::path& path)
{
    return ::mkfifo(path.c_str(), 0644) == 0;
}

void MakeSymlink(const std::filesystem::path& target, const std::filesystem::path& link)
{
    std::filesystem::create_symlink(target, link);
}

bool BlocksCanBeInserted()
{
    return true;
}

std::string RecordsFolder()
{
    return "";
}

bool MarksFollowRenames()
{
    return true;
}

bool FilesHavePermissions()
{
    return true;
}

unsigned CreationMask()
{
    // umask() tells the old mask only by setting another, so the next call puts it back.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return mask;
}

std::uint64_t FileIndex(const std::filesystem::path& path)
{
    struct stat status {};
    return ::stat(path.c_str(), &status) == 0 ? status.st_ino : 0;
}
