#include "tests/support/TmpfsMount.h"

// Windows has no tmpfs, nor any small disk a test could make without rights of its own.
bool MountTmpfs(const std::filesystem::path&, const std::string&)
{
    return false;
}

void UnmountTmpfs(const std::filesystem::path&)
{
}
