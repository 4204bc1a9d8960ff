#include "tests/support/BlockInsertion.h"

// NTFS inserts no blocks in front of a file's bytes.
bool InsertsBlocks(const std::filesystem::path&, std::uint64_t)
{
    return false;
}
