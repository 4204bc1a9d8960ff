#include "platform/installed/SharedLibrary.h"

#include <windows.h>

#include <system_error>

namespace installed {
namespace {

std::string LastError(const std::string& what)
{
    return what + ": " + std::system_category().message(static_cast<int>(::GetLastError()));
}

}  // namespace

std::variant<SharedLibrary, std::string> OpenSharedLibrary(const std::filesystem::path& path)
{
    // The wide name: a folder named in Chinese stays what it is. A path with a folder looks for
    // the libraries it needs beside it first, as a program's own would be found.
    const DWORD search = path.has_parent_path() ? LOAD_WITH_ALTERED_SEARCH_PATH : 0;
    HMODULE library = ::LoadLibraryExW(path.c_str(), nullptr, search);
    if (library == nullptr) {
        const std::u8string name = path.filename().u8string();
        return LastError(std::string(name.begin(), name.end()));
    }
    return reinterpret_cast<SharedLibrary>(library);
}

std::variant<void*, std::string> LibraryFunction(SharedLibrary library, const char* name)
{
    const FARPROC function = ::GetProcAddress(static_cast<HMODULE>(library), name);
    if (function == nullptr)
        return LastError(name);
    return reinterpret_cast<void*>(function);
}

}  // namespace installed
