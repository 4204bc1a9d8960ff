#include "cli/Options.h"

#include <array>
#include <string_view>
#include <utility>

#include "extract/DefaultAlbum.h"
#include "text/Utf8.h"

namespace {

constexpr std::array<std::pair<std::string_view, OutputFormat>, 4> kFormatNames{{
    {"report", OutputFormat::Report},
    {"links", OutputFormat::Links},
    {"aria2", OutputFormat::Aria2},
    {"json", OutputFormat::Json},
}};

OutputFormat FormatNamed(std::string_view name)
{
    for (const auto& [formatName, format] : kFormatNames) {
        if (formatName == name)
            return format;
    }
    throw UsageError("unknown format '" + std::string(name) + "'");
}

bool IsOption(std::string_view arg)
{
    return arg.size() > 1 && arg.front() == '-';
}

}  // namespace

CliOptions ParseOptions(const std::vector<std::string>& args)
{
    CliOptions options;
    std::vector<std::string_view> addresses;
    bool optionsEnded = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string_view arg = args[i];
        if (optionsEnded || !IsOption(arg)) {
            addresses.push_back(arg);
        } else if (arg == "--") {
            optionsEnded = true;
        } else if (arg == "--help") {
            options.action = CliOptions::Action::Help;
            return options;
        } else if (arg == "--version") {
            options.action = CliOptions::Action::Version;
            return options;
        } else if (arg == "--quiet") {
            options.quiet = true;
        } else if (arg == "--format") {
            if (++i == args.size())
                throw UsageError("--format needs a value");
            options.format = FormatNamed(args[i]);
        } else if (arg.starts_with("--format=")) {
            options.format = FormatNamed(arg.substr(std::string_view("--format=").size()));
        } else {
            throw UsageError("unknown option '" + std::string(arg) + "'");
        }
    }
    if (addresses.size() > 1)
        throw UsageError("one address at most, got " + std::to_string(addresses.size()));
    options.address = addresses.empty() ? std::u16string(kDefaultAlbumAddress) : text::FromUtf8(addresses.front());
    return options;
}

std::string UsageText()
{
    return "usage: sorvane-cli [--format report|links|aria2|json] [--quiet] [ADDRESS]\n"
           "       sorvane-cli --help | --version\n"
           "Resolves every song of an album page into its name and direct link.\n"
           "ADDRESS defaults to " +
           text::ToUtf8(kDefaultAlbumAddress) +
           "\n"
           "  --format report  the numbered report of names and links (default)\n"
           "  --format links   the direct links alone, one per line\n"
           "  --format aria2   an aria2 input file that names each file after its song\n"
           "  --format json    one JSON object: address, song count, songs, failed numbers\n"
           "  --quiet          no progress lines on a terminal\n"
           "Exit status: 0 all songs resolved, 3 some failed, 4 no album page or no song,\n"
           "1 an error ended the job, 2 a usage error.\n";
}
