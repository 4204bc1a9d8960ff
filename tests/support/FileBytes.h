#pragma once

#include <filesystem>
#include <string>

// The bytes of the file at `path`, as they are on disk; empty when it cannot be read.
std::string FileBytes(const std::filesystem::path& path);
