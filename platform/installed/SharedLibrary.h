#pragma once

#include <filesystem>
#include <string>
#include <variant>

namespace installed {

// A library opened for the rest of the process: never closed, as a linked one would stay.
using SharedLibrary = void*;

// Opens the library `path`; a bare file name is looked for where the system looks for libraries.
// Its handle, or the system's text for why it could not.
std::variant<SharedLibrary, std::string> OpenSharedLibrary(const std::filesystem::path& path);

// The address of the function `name` in `library`, or the system's text for why there is none.
std::variant<void*, std::string> LibraryFunction(SharedLibrary library, const char* name);

}  // namespace installed
