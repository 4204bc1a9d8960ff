#pragma once

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace cli {

// What sorvane-cli takes from the system it runs on: its arguments, its standard streams and the
// user's folders. One file for each system: ConsolePosix.cpp, ConsoleWindows.cpp.

// Readies the standard streams, first thing, before anything opens a file. On Linux it takes
// descriptors 0, 1 and 2 that the program was started without, each with /dev/null open the other
// way round (standard input for writing, standard output and error for reading): a file the program
// opens later never gets one of their numbers, so nothing meant for standard output is written into
// it, and a read or write there fails (EBADF) as it would on the closed descriptor. On Windows the
// console reads and writes UTF-8 for as long as the program runs, and the streams pass bytes as they
// are (no carriage return put before a line feed), so that the output is Linux's byte for byte.
void PrepareStandardStreams();

// The arguments after the program's name, in UTF-8: on Windows read from the wide command line,
// whatever the code page.
std::vector<std::string> ProgramArguments(int argc, char** argv);

// Whether standard error is a terminal (a console).
bool StandardErrorIsTerminal();

// The columns of the terminal standard error is; 0 when it is none, or does not say.
std::size_t StandardErrorColumns();

// The config file read when none is named: $XDG_CONFIG_HOME/sorvane/config, else
// ~/.config/sorvane/config (DefaultConfigPath); on Windows %APPDATA%\sorvane\config. None when the
// environment names no such folder.
std::optional<std::filesystem::path> UserConfigPath();

// The help's paragraph on the config file, which names where this system keeps it.
std::string ConfigFileHelp();

// What "~" stands for in the config file, in UTF-8: $HOME, on Windows %USERPROFILE%; empty when
// unset.
std::string HomeFolder();
// What may follow that "~" at the start of a config value: "/", on Windows "\" too.
std::string_view HomeSeparators();

}  // namespace cli
