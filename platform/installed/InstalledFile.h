#pragma once

#include <filesystem>

namespace installed {

// What stands where an installed file is looked for.
enum class Kind {
    Folder,
    File,
};

// The installed `kind` at `fromProgram`, a path from the folder of the running executable (e.g.
// "../share/locale", so that any prefix works), when it is there; else `built`, the build's own,
// for a program run from its build folder or on a system that does not tell where it is.
std::filesystem::path InstalledOrBuilt(const std::filesystem::path& fromProgram, const std::filesystem::path& built,
                                       Kind kind);

}  // namespace installed
