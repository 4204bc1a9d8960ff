/*
 * Turns the lines of a playlist into paths without checking that the files exist. A playlist that
 * cannot be opened gives an empty list.
 */
#include "tests/support/PlaylistReader.h"

#include <fstream>
#include <string>

std::vector<std::filesystem::path> PlaylistEntries(const std::filesystem::path& playlist)
{
    std::vector<std::filesystem::path> entries;
    std::ifstream file(playlist, std::ios::binary);
    for (std::string line; std::getline(file, line);) {
        if (line.ends_with('\r'))
            line.pop_back();
        if (line.empty() || line.starts_with('#'))
            continue;
        const std::filesystem::path entry(line);
        entries.push_back(entry.is_absolute() ? entry : playlist.parent_path() / entry);
    }
    return entries;
}
