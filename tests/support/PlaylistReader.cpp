/*
 * Turns a playlist's lines into paths without checking that the files exist; a playlist that
 * cannot be opened gives an empty list.
 */
#include "tests/support/PlaylistReader.h"

#include <fstream>
#include <string>

#include "text/Utf8Path.h"

std::vector<std::filesystem::path> PlaylistEntries(const std::filesystem::path& playlist)
{
    std::vector<std::filesystem::path> entries;
    std::ifstream file(playlist, std::ios::binary);
    for (std::string line; std::getline(file, line);) {
        // Stripped before the blank test, so that a line holding only "\r" counts as blank.
        if (line.ends_with('\r'))
            line.pop_back();
        if (line.empty() || line.starts_with('#'))
            continue;
        // A player reads an .m3u8's lines as UTF-8.
        const std::filesystem::path entry = text::PathOfUtf8(line);
        // In "/m/list.m3u8" the line "a/b.mp3" becomes "/m/a/b.mp3".
        entries.push_back(entry.is_absolute() ? entry : playlist.parent_path() / entry);
    }
    return entries;
}
