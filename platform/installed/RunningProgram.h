#pragma once

#include <filesystem>
#include <optional>

namespace installed {

// The running program's own file (/usr/bin/sorvane-cli, C:\Program Files\Sorvane\sorvane-cli.exe);
// none when the system does not tell (no /proc mounted).
std::optional<std::filesystem::path> RunningProgram();

}  // namespace installed
