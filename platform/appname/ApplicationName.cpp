#include "platform/appname/ApplicationName.h"

#include <filesystem>
#include <system_error>

#include "text/Utf8.h"

namespace platform {

std::u16string ApplicationName()
{
    std::error_code error;
    const auto executable = std::filesystem::read_symlink("/proc/self/exe", error);
    return text::FromUtf8(error ? std::string("sorvane") : executable.stem().string());
}

}  // namespace platform
