/*
 * Carries path names to and from UTF-8 through char8_t strings, which std::filesystem treats as
 * UTF-8 everywhere.
 */
#include "text/Utf8Path.h"

namespace text {

std::string Utf8OfPath(const std::filesystem::path& path)
{
    const std::u8string name = path.u8string();
    return {name.begin(), name.end()};
}

std::filesystem::path PathOfUtf8(std::string_view bytes)
{
    return std::filesystem::path(std::u8string(bytes.begin(), bytes.end()));
}

}  // namespace text
