#pragma once

#include <filesystem>
#include <string_view>

namespace download {

// Writes `bytes` as the file `path` so that its name never stands for a half-written file: into a
// new file beside it, `path` and a suffix of kTemporarySuffixBytes (download/FileName.h), flushed
// to the disk, then renamed over `path`, and the folder flushed. The temporary file is removed
// when anything fails. Throws SaveError naming the file.
void ReplaceWholeFile(const std::filesystem::path& path, std::string_view bytes);

}  // namespace download
