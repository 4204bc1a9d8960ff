#include "platform/installed/SharedLibrary.h"

#include <dlfcn.h>

namespace installed {

std::variant<SharedLibrary, std::string> OpenSharedLibrary(const std::filesystem::path& path)
{
    void* library = ::dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (library == nullptr)
        return std::string(::dlerror());
    return library;
}

std::variant<void*, std::string> LibraryFunction(SharedLibrary library, const char* name)
{
    void* function = ::dlsym(library, name);
    if (function == nullptr)
        return std::string(::dlerror());
    return function;
}

}  // namespace installed
