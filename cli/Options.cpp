#include "cli/Options.h"

#include <array>
#include <filesystem>
#include <optional>
#include <string_view>
#include <utility>

#include "extract/DefaultAlbum.h"
#include "text/Decimal.h"
#include "text/Utf8.h"

namespace cli {

namespace {

constexpr std::array<std::pair<std::string_view, OutputFormat>, 5> kFormatNames{{
    {"report", OutputFormat::Report},
    {"links", OutputFormat::Links},
    {"aria2", OutputFormat::Aria2},
    {"json", OutputFormat::Json},
    {"m3u", OutputFormat::M3u},
}};

OutputFormat FormatNamed(std::string_view name)
{
    for (const auto& [formatName, format] : kFormatNames) {
        if (formatName == name)
            return format;
    }
    throw UsageError("unknown format '" + std::string(name) + "'");
}

int NumberOption(std::string_view name, std::string_view value, int min, int max, std::string_view unit)
{
    if (const auto number = text::ParseDecimal(value, min, max))
        return *number;
    throw UsageError(std::string(name) + " takes " + std::string(unit) + " from " + std::to_string(min) + " to " +
                     std::to_string(max) + ", got '" + std::string(value) + "'");
}

std::uint64_t SizeOption(std::string_view name, std::string_view value)
{
    if (const auto size = download::ParseSize(value))
        return *size;
    throw UsageError(std::string(name) + " takes a size in bytes, or with K, M or G (8M), got '" + std::string(value) +
                     "'");
}

bool IsOption(std::string_view arg)
{
    return arg.size() > 1 && arg.front() == '-';
}

// The arguments, read one at a time.
class Arguments {
public:
    explicit Arguments(const std::vector<std::string>& args) : m_args(args) {}

    bool Done() const { return m_next == m_args.size(); }
    std::string_view Next() { return m_args[m_next++]; }

    // When `arg` is the option `name`, its value: the next argument, or what follows "=".
    std::optional<std::string_view> ValueOf(std::string_view name, std::string_view arg)
    {
        if (arg == name) {
            if (Done())
                throw UsageError(std::string(name) + " needs a value");
            return Next();
        }
        if (arg.starts_with(name) && arg.substr(name.size()).starts_with('='))
            return arg.substr(name.size() + 1);
        return std::nullopt;
    }

private:
    const std::vector<std::string>& m_args;
    std::size_t m_next = 0;
};

}  // namespace

CliOptions ParseOptions(const std::vector<std::string>& args)
{
    CliOptions options;
    bool optionsEnded = false;
    Arguments arguments(args);
    while (!arguments.Done()) {
        const std::string_view arg = arguments.Next();
        if (optionsEnded || !IsOption(arg)) {
            options.sources.push_back({false, std::string(arg)});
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
        } else if (const auto file = arguments.ValueOf("--input", arg)) {
            if (file->empty())
                throw UsageError("--input needs a file, or - for standard input");
            options.sources.push_back({true, std::string(*file)});
        } else if (arg == "--force") {
            options.force = true;
        } else if (arg == "--portable-names") {
            options.portableNames = true;
        } else if (const auto size = arguments.ValueOf("--max-filesize", arg)) {
            options.maxFileBytes = SizeOption("--max-filesize", *size);
        } else if (const auto rate = arguments.ValueOf("--limit-rate", arg)) {
            options.limitRate = download::ParseSize(*rate);
            if (!options.limitRate)
                throw UsageError("--limit-rate takes bytes a second, or with K or M (500K), got '" +
                                 std::string(*rate) + "'");
        } else if (const auto folder = arguments.ValueOf("--download", arg)) {
            if (folder->empty())
                throw UsageError("--download needs a folder");
            options.downloadFolder = std::filesystem::path(std::string(*folder));
        } else if (const auto format = arguments.ValueOf("--format", arg)) {
            options.format = FormatNamed(*format);
        } else if (const auto jobs = arguments.ValueOf("--jobs", arg)) {
            options.job.jobs = NumberOption("--jobs", *jobs, 1, kMaxJobs, "a number");
        } else if (const auto wait = arguments.ValueOf("--retry-wait", arg)) {
            options.job.retryWait =
                std::chrono::milliseconds(NumberOption("--retry-wait", *wait, 0, kMaxRetryWaitMs, "milliseconds"));
        } else {
            throw UsageError("unknown option '" + std::string(arg) + "'");
        }
    }
    if (options.force && !options.downloadFolder)
        throw UsageError("--force goes with --download");
    if (options.maxFileBytes && !options.downloadFolder)
        throw UsageError("--max-filesize goes with --download");
    if (options.limitRate && !options.downloadFolder)
        throw UsageError("--limit-rate goes with --download");
    return options;
}

std::string UsageText()
{
    return "usage: sorvane-cli [--format report|links|aria2|json|m3u] [--jobs N] [--retry-wait MS]\n"
           "                   [--quiet] [--download DIR [--force] [--max-filesize SIZE]\n"
           "                   [--limit-rate RATE]] [--portable-names] [--input FILE]...\n"
           "                   [ADDRESS]...\n"
           "       sorvane-cli --help | --version\n"
           "Resolves every song of an album page into its name and direct link, album after\n"
           "album, each address once. ADDRESS defaults to " +
           text::ToUtf8(kDefaultAlbumAddress) +
           "\n"
           "  --format report  the numbered report of names and links (default)\n"
           "  --format links   the direct links alone, one per line\n"
           "  --format aria2   an aria2 input file that names each file after its song\n"
           "  --format json    one JSON object: address, song count, songs, failed numbers;\n"
           "                   with several albums, one array of those objects, in order\n"
           "  --format m3u     an extended M3U playlist (UTF-8) that a media player streams;\n"
           "                   with --download, of the saved files, relative to DIR\n"
           "  --input FILE     also run the album addresses in FILE, one a line (- reads\n"
           "                   standard input; blank lines and lines starting with # skipped)\n"
           "  --jobs N         resolve up to N songs at once, 1 to 16 (default 1); the output\n"
           "                   is the same whatever N\n"
           "  --retry-wait MS  wait MS milliseconds, 0 to 600000 (default 0), before each new\n"
           "                   attempt at a page that failed: for a service that asks for a\n"
           "                   verification code after many requests in a short time\n"
           "  --download DIR   save every resolved song as DIR/NN. NAME.EXT as well (DIR is\n"
           "                   made if missing; with several albums, DIR/ALBUM_ID/): fetched\n"
           "                   into NAME.EXT.part, resumed after a failure or an\n"
           "                   interruption (in a later run only while the server has the\n"
           "                   same file), and given its name only once its length and its\n"
           "                   first bytes show an MP3 file; a song not saved counts as\n"
           "                   failed. A file already there is kept, with no request\n"
           "  --force          with --download, fetch files again even when they are there\n"
           "  --max-filesize SIZE  with --download, fail at once a file larger than SIZE\n"
           "                       bytes (or with K, M, G: 8M; default 4G), and stop one\n"
           "                       that grows past it; a file larger than the free room on\n"
           "                       the disk, less 64 MiB kept free, fails at once too\n"
           "                       (that song is not saved, the others go on)\n"
           "  --limit-rate RATE    with --download, fetch files at no more than RATE bytes a\n"
           "                       second (or with K, M: 500K, 2M) for all of them together,\n"
           "                       whatever --jobs; the pages are not held back\n"
           "  --portable-names     name files as FAT, exFAT and NTFS take them: < > : \" \\ |\n"
           "                       ? * become _, no dot or blank at the end (a song whose\n"
           "                       name the file system refuses gets that form anyway)\n"
           "  --quiet          no progress on a terminal\n"
           "With several albums, report separates them by a line \"==> ADDRESS <==\", and links,\n"
           "aria2 and m3u list every album's songs in order; an album that fails does not\n"
           "stop the others, and standard error names it.\n"
           "Exit status: 0 all songs resolved (and saved), 3 some failed, 4 no album page or\n"
           "no song, 1 an error ended the job, 2 a usage error, 130 interrupted (run the same\n"
           "command again to resume the download). With several albums, the worst of theirs:\n"
           "1, then 4, then 3, then 0.\n";
}

}  // namespace cli
