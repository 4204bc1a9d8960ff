#pragma once

#include <cstdint>
#include <filesystem>

#ifdef _WIN32
// Windows has no call that inserts blocks in front of a file's bytes: a new head is always copied.
inline bool InsertsBlocks(const std::filesystem::path&, std::uint64_t)
{
    return false;
}
#else
#include <fcntl.h>
#include <linux/falloc.h>
#include <unistd.h>

#include <fstream>
#include <string>

// Whether the folder's file system inserts blocks in front of a file's bytes (ext4 and XFS do,
// tmpfs does not): what decides whether a new head goes into the .part in place or is copied.
inline bool InsertsBlocks(const std::filesystem::path& folder, std::uint64_t block)
{
    const std::filesystem::path probe = folder / "probe";
    std::ofstream(probe, std::ios::binary) << std::string(2 * block, 'p');
    const int fd = ::open(probe.c_str(), O_RDWR | O_CLOEXEC);
    const bool inserts = fd >= 0 && ::fallocate(fd, FALLOC_FL_INSERT_RANGE, 0, static_cast<off_t>(block)) == 0;
    ::close(fd);
    std::filesystem::remove(probe);
    return inserts;
}
#endif
