// The config file as anyone may write it: its settings, or a usage error naming its file and line;
// never a name with blanks at its ends, a NUL or a line break in a name or a value, or lines out of
// order. A setting read back as `name = "value"` is the same setting. The settings then meet the
// options, which refuse them with a usage error or take them, and nothing else.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "cli/ConfigFile.h"
#include "cli/Options.h"
#include "fuzz/FuzzCheck.h"
#include "text/Blanks.h"

namespace {

const std::string kFile = "c";
const std::string kHome = "/h";

bool HasNulOrLineBreak(std::string_view text)
{
    return text.find('\0') != std::string_view::npos || text.find('\n') != std::string_view::npos;
}

void CheckSettings(const std::vector<cli::ConfigSetting>& settings, std::size_t lines)
{
    int previous = 0;
    for (const cli::ConfigSetting& setting : settings) {
        FUZZ_REQUIRE(setting.file == kFile);
        FUZZ_REQUIRE(setting.line > previous && static_cast<std::size_t>(setting.line) <= lines);
        previous = setting.line;
        FUZZ_REQUIRE(!setting.name.empty() && text::TrimmedBlanks(setting.name) == setting.name);
        FUZZ_REQUIRE(setting.name.find('=') == std::string::npos && setting.name.front() != '#');
        FUZZ_REQUIRE(!HasNulOrLineBreak(setting.name) && !HasNulOrLineBreak(setting.value));
        // Quoted, the value comes back as it is, whatever blanks or "#" it holds.
        if (setting.value.find('"') == std::string::npos && !setting.name.starts_with("\xEF\xBB\xBF")) {
            const auto again = cli::ParseConfig(setting.name + " = \"" + setting.value + "\"", kFile, kHome);
            FUZZ_REQUIRE(again.size() == 1 && again[0].name == setting.name && again[0].value == setting.value);
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    std::vector<cli::ConfigSetting> settings;
    try {
        settings = cli::ParseConfig(text, kFile, kHome);
    } catch (const cli::UsageError& error) {
        FUZZ_REQUIRE(std::string_view(error.what()).starts_with(kFile + ":"));
        return 0;
    }
    std::size_t lines = 1;
    for (const char c : text)
        lines += c == '\n';
    CheckSettings(settings, lines);
    try {
        cli::ParseOptions({}, settings);
    } catch (const cli::UsageError& error) {
        FUZZ_REQUIRE(std::string_view(error.what()).starts_with(kFile + ":") ||
                     std::string_view(error.what()).find(" goes with --download") != std::string_view::npos);
    }
    return 0;
}
