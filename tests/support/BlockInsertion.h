#pragma once

#include <cstdint>
#include <filesystem>

// Whether the folder's file system inserts blocks in front of a file's bytes (ext4 and XFS do,
// tmpfs and NTFS do not): what decides whether a new head goes into the .part in place or is
// copied. One file for each system: BlockInsertionPosix.cpp, BlockInsertionWindows.cpp.
bool InsertsBlocks(const std::filesystem::path& folder, std::uint64_t block);
