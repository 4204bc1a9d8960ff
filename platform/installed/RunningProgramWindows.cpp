#include "platform/installed/RunningProgram.h"

#include <windows.h>

#include <string>

namespace installed {

std::optional<std::filesystem::path> RunningProgram()
{
    // The wide name, whatever the code page: a folder named in Chinese stays what it is.
    std::wstring name(MAX_PATH, L'\0');
    for (;;) {
        const DWORD size = ::GetModuleFileNameW(nullptr, name.data(), static_cast<DWORD>(name.size()));
        if (size == 0)
            return std::nullopt;
        if (size < name.size()) {
            name.resize(size);
            return std::filesystem::path(name);
        }
        name.resize(name.size() * 2);  // cut short: a longer name than MAX_PATH
    }
}

}  // namespace installed
