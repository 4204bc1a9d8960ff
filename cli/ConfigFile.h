#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace cli {

// One line of a config file: "name = value".
struct ConfigSetting {
    std::string file;  // the file's name, for errors
    int line = 0;
    std::string name;
    std::string value;

    bool operator==(const ConfigSetting&) const = default;
};

// Where the config file is looked for: "$XDG_CONFIG_HOME/sorvane/config", else
// "$HOME/.config/sorvane/config"; none when neither variable is set (or both are empty).
std::optional<std::filesystem::path> DefaultConfigPath(const char* xdgConfigHome, const char* home);

// The settings of a config file's `text`, read from `file`: one a line, "name = value", blanks
// around the name and the value dropped, a name alone meaning "true" (as a flag on the command
// line); a "#" at the start of a line or after a blank starts a comment, so that "#" inside a value
// ("http://host/page#part") stays; one pair of matching quotes ('...' or "...") around a value is
// dropped, keeping what they hold as it is; blank lines are skipped, and a UTF-8 byte order mark
// at the start. A value that is "~" or starts with "~/" (on Windows "~\" too, HomeSeparators)
// starts at `home` instead. Throws UsageError "FILE:LINE: ..." for a line with no name or with a
// NUL byte.
std::vector<ConfigSetting> ParseConfig(std::string_view text, const std::string& file, const std::string& home);

// The settings of the file at `path`; none when it is missing and `mustExist` is false. Throws
// UsageError naming the file when it cannot be read, is not a regular file (a folder, a pipe, a
// device) or holds more than 1 MiB.
std::optional<std::vector<ConfigSetting>> ReadConfigFile(const std::filesystem::path& path, bool mustExist,
                                                         const std::string& home);

}  // namespace cli
