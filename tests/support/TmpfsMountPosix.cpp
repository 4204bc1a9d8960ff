#include "tests/support/TmpfsMount.h"

#include <sys/mount.h>

bool MountTmpfs(const std::filesystem::path& folder, const std::string& options)
{
    std::filesystem::create_directories(folder);
    return ::mount("tmpfs", folder.c_str(), "tmpfs", 0, options.c_str()) == 0;
}

void UnmountTmpfs(const std::filesystem::path& folder)
{
    // Fails with EINVAL where nothing is mounted, which is the usual case.
    ::umount2(folder.c_str(), MNT_DETACH);
}
