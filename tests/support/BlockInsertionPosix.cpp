/*
 * Finds out by trial, with a probe file it removes again, whether a folder's file system can
 * insert blocks.
 */
#include "tests/support/BlockInsertion.h"

#include <fcntl.h>
#include <linux/falloc.h>
#include <unistd.h>

#include <fstream>
#include <string>

bool InsertsBlocks(const std::filesystem::path& folder, std::uint64_t block)
{
    const std::filesystem::path probe = folder / "probe";
    // The temporary stream closes at the end of this statement, so both blocks are written out
    // before the probe is opened again.
    std::ofstream(probe, std::ios::binary) << std::string(2 * block, 'p');
    const int fd = ::open(probe.c_str(), O_RDWR | O_CLOEXEC);
    const bool inserts = fd >= 0 && ::fallocate(fd, FALLOC_FL_INSERT_RANGE, 0, static_cast<off_t>(block)) == 0;
    ::close(fd);
    std::filesystem::remove(probe);
    return inserts;
}
