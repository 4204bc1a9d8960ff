#include "tests/support/TmpfsMount.h"

// Windows mounts no tmpfs: the tests that need a small disk are skipped there.
bool MountTmpfs(const std::filesystem::path& folder, const std::string&)
{
    std::filesystem::create_directories(folder);
    return false;
}

void UnmountTmpfs(const std::filesystem::path&) {}
