#include "platform/installed/RunningProgram.h"

#include <system_error>

namespace installed {

std::optional<std::filesystem::path> RunningProgram()
{
    std::error_code error;
    auto executable = std::filesystem::read_symlink("/proc/self/exe", error);
    if (error)
        return std::nullopt;
    return executable;
}

}  // namespace installed
