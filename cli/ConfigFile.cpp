/*
 * Finds, reads and parses the config file into settings that keep their file and line for later
 * errors. ReadConfigFile loads the whole file and hands the text to ParseConfig, which goes
 * through it line by line and stops at the first bad one by throwing. Settings stay in file order,
 * and a repeated name is kept each time.
 */
#include "cli/ConfigFile.h"

#include <cerrno>
#include <fstream>
#include <iterator>

#include "cli/Options.h"
#include "messages/Translate.h"
#include "text/Blanks.h"

namespace cli {
namespace {

std::string FromHome(std::string_view value, const std::string& home)
{
    // With home "/h", "~/x" becomes "/h/x". "~other/x" stays as written.
    if (value == "~" || value.starts_with("~/"))
        return home + std::string(value.substr(1));
    return std::string(value);
}

}  // namespace

std::optional<std::filesystem::path> DefaultConfigPath(const char* xdgConfigHome, const char* home)
{
    if (xdgConfigHome && *xdgConfigHome)
        return std::filesystem::path(xdgConfigHome) / "sorvane" / "config";
    if (home && *home)
        return std::filesystem::path(home) / ".config" / "sorvane" / "config";
    return std::nullopt;
}

std::vector<ConfigSetting> ParseConfig(std::string_view text, const std::string& file, const std::string& home)
{
    std::vector<ConfigSetting> settings;
    int number = 0;
    while (!text.empty()) {
        const auto end = text.find('\n');
        const std::string_view line = text::TrimmedBlanks(text.substr(0, end));
        // The last line may lack a line break. Then npos + 1 would wrap to 0, nothing would be
        // removed and the loop would never end.
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
        // Skipped lines are counted too, so that the number matches the one an editor shows.
        ++number;
        if (line.empty() || line.starts_with('#'))
            continue;
        // Only the first '=' separates: "a = b=c" gives the value "b=c". Without one, the whole
        // line is the name.
        const auto equals = line.find('=');
        const std::string_view name = text::TrimmedBlanks(line.substr(0, equals));
        if (name.empty())
            throw UsageError(file + ":" + std::to_string(number) + ": " +
                             messages::Tr("a setting needs a name before '='"));
        const std::string_view value =
            equals == std::string_view::npos ? "true" : text::TrimmedBlanks(line.substr(equals + 1));
        settings.push_back({file, number, std::string(name), FromHome(value, home)});
    }
    return settings;
}

std::optional<std::vector<ConfigSetting>> ReadConfigFile(const std::filesystem::path& path, bool mustExist,
                                                         const std::string& home)
{
    std::ifstream stream(path, std::ios::binary);
    if (!stream) {
        // errno is copied at once, before another call can change it. Only a missing file is
        // excused; one that exists but cannot be opened throws even when `mustExist` is false.
        const int error = errno;
        if (!mustExist && error == ENOENT)
            return std::nullopt;
        throw CannotRead(path.string(), error);
    }
    const std::string text{std::istreambuf_iterator<char>(stream), {}};
    if (stream.bad())
        throw CannotRead(path.string(), errno);
    return ParseConfig(text, path.string(), home);
}

}  // namespace cli
