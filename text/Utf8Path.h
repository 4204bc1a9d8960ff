#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace text {

// A path's name as UTF-8, on every system: path::string() gives the ANSI code page's bytes on
// Windows, which cannot hold a Chinese name.
std::string Utf8OfPath(const std::filesystem::path& path);

// The path that UTF-8 `bytes` name, on every system: a path made from a narrow string takes its
// bytes for the ANSI code page's on Windows.
std::filesystem::path PathOfUtf8(std::string_view bytes);

}  // namespace text
