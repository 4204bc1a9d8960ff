#include "platform/installed/InstalledFile.h"

#include <system_error>

namespace installed {

std::filesystem::path InstalledOrBuilt(const std::filesystem::path& fromProgram, const std::filesystem::path& built,
                                       Kind kind)
{
    std::error_code error;
    const auto executable = std::filesystem::read_symlink("/proc/self/exe", error);
    if (error)
        return built;
    const auto installed = (executable.parent_path() / fromProgram).lexically_normal();
    const bool there = kind == Kind::Folder ? std::filesystem::is_directory(installed, error)
                                            : std::filesystem::is_regular_file(installed, error);
    return there ? installed : built;
}

}  // namespace installed
