#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace download {

// The small texts the program keeps with its files (a .part's record, a saved song's mark). On
// Linux each is a user extended attribute of the file, which goes wherever the file goes
// (FileAttributePosix.cpp); on Windows a companion file in the folder's ".sorvane" folder, which
// names the file it was written for by its volume and index (FileAttributeWindows.cpp). `fd` is the
// file open at `file`; `name` the attribute's, "user.sorvane.KIND".

// Larger than any attribute written: a record or a mark holds a link, a name and a few numbers.
inline constexpr std::size_t kMaxAttributeBytes = 16 * 1024;

// Attribute `name` of the file; none when it has none, one larger than any the program writes (not
// ours to trust), or one written for another file.
std::optional<std::string> ReadAttribute(int fd, const std::filesystem::path& file, const char* name);

// Keeps `value` as attribute `name` of the file, replacing any before. Where the file system keeps
// no such attribute, or refuses this one, nothing is kept: what it would save is then asked for
// again.
void KeepAttribute(int fd, const std::filesystem::path& file, const char* name, std::string_view value);

// Drops attribute `name` of the file, if it has one.
void RemoveAttribute(int fd, const std::filesystem::path& file, const char* name);

}  // namespace download
