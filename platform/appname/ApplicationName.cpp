#include "platform/appname/ApplicationName.h"

#include <filesystem>
#include <system_error>

#include "text/Utf8.h"

namespace appname {

namespace {

std::u16string ExecutableStem()
{
    std::error_code error;
    const auto executable = std::filesystem::read_symlink("/proc/self/exe", error);
    return text::FromUtf8(error ? std::string("sorvane") : executable.stem().string());
}

}  // namespace

std::u16string ApplicationName()
{
    // Read once: every internet session asks for it, and the executable stays what it is.
    static const std::u16string name = ExecutableStem();
    return name;
}

}  // namespace appname
