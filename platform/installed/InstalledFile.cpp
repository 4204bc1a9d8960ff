#include "platform/installed/InstalledFile.h"

#include <system_error>

#include "platform/installed/RunningProgram.h"

namespace installed {

std::filesystem::path InstalledOrBuilt(const std::filesystem::path& fromProgram, const std::filesystem::path& built,
                                       Kind kind)
{
    const auto executable = RunningProgram();
    if (!executable)
        return built;
    const auto installed = (executable->parent_path() / fromProgram).lexically_normal();
    std::error_code error;
    const bool there = kind == Kind::Folder ? std::filesystem::is_directory(installed, error)
                                            : std::filesystem::is_regular_file(installed, error);
    return there ? installed : built;
}

}  // namespace installed
