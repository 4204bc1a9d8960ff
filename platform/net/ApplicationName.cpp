/*
 * Takes the program's name from the /proc/self/exe link at each call, or a fixed name when that
 * fails.
 */
#include "platform/net/ApplicationName.h"

#include <filesystem>
#include <system_error>

namespace net {

std::string ApplicationName()
{
    std::error_code error;
    const auto executable = std::filesystem::read_symlink("/proc/self/exe", error);
    return error ? std::string("sorvane") : executable.stem().string();
}

}  // namespace net
