/*
 * Reads and writes records through the download code's own functions, and gives constants where
 * the tests must do without a feature. Setting a record ends by reading it back through
 * UserAttribute. A failed link is reported through GoogleTest, not by a return value.
 */
#include "tests/download/SystemFiles.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include "download/FileAttribute.h"
#include "download/FileSystem.h"

// The companion is read and written as the saving does, from the file it belongs to.
std::optional<std::string> UserAttribute(const std::filesystem::path& file, const char* name)
{
    const int fd = download::OpenToRead(file, false);
    if (fd < 0)
        return std::nullopt;
    auto value = download::ReadAttribute(fd, file, name);
    ::close(fd);
    return value;
}

bool SetUserAttribute(const std::filesystem::path& file, const char* name, const std::string& value)
{
    const int fd = download::OpenToRead(file, false);
    if (fd < 0)
        return false;
    download::KeepAttribute(fd, file, name, value);
    ::close(fd);
    // Success is judged by a fresh read: a missing value, nullopt, equals no string, not even an
    // empty one.
    return UserAttribute(file, name) == value;
}

bool MakeFifo(const std::filesystem::path&)
{
    return false;
}

void MakeSymlink(const std::filesystem::path& target, const std::filesystem::path& link)
{
    std::error_code error;
    std::filesystem::create_symlink(target, link, error);
    // GTEST_SKIP returns from this function alone, so the caller's body runs on unless it checks.
    if (error)
        GTEST_SKIP() << "no symbolic link could be made here: " << error.message();
}

bool BlocksCanBeInserted()
{
    return false;
}

std::string RecordsFolder()
{
    return ".sorvane";
}

bool MarksFollowRenames()
{
    return false;
}

bool FilesHavePermissions()
{
    return false;
}

unsigned CreationMask()
{
    return 0;
}

std::uint64_t FileIndex(const std::filesystem::path& path)
{
    const auto status = download::EntryStatus(path);
    return status ? status->index : 0;
}
