#pragma once

#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>

#include "download/FileSystem.h"

namespace download {

// A song's name cannot take its file in this run, for a reason of the name's own rather than the
// disk's: another run is saving the file, or the name stands for something that is not a file of
// its own (a symbolic link, a folder, a device). Only that song is not saved, and nothing is
// written through the name; what() says why, in the user's language.
class NameUnusable : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Why `path`, whose entry (not followed) has `status`, cannot be a song's file; none for a
// regular file.
std::optional<std::string> WhyNotAFile(const FileStatus& status, const std::filesystem::path& path);
// Why the file open at `path`, with `status`, cannot be written as a song's: WhyNotAFile, or
// another name that stands for it too (a hard link), whose bytes writing would change.
std::optional<std::string> WhyNotWritable(const FileStatus& status, const std::filesystem::path& path);

// The reason of a .part that another process holds locked.
std::string SavedElsewhere();

}  // namespace download
