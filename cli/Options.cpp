#include "cli/Options.h"

#include <CLI/CLI.hpp>

#include <algorithm>
#include <array>
#include <cstring>
#include <string_view>
#include <utility>

#include "extract/DefaultAlbum.h"
#include "messages/Translate.h"
#include "text/Decimal.h"
#include "text/Utf8.h"

namespace cli {

namespace {

using messages::Format;
using messages::Tr;

constexpr std::array<std::pair<std::string_view, OutputFormat>, 5> kFormatNames{{
    {"report", OutputFormat::Report},
    {"links", OutputFormat::Links},
    {"aria2", OutputFormat::Aria2},
    {"json", OutputFormat::Json},
    {"m3u", OutputFormat::M3u},
}};

// Options a config file cannot set: they choose what the command does, or which file it reads.
constexpr std::array<std::string_view, 4> kCommandLineOnly{"help", "version", "config", "no-config"};

OutputFormat FormatNamed(std::string_view name)
{
    for (const auto& [formatName, format] : kFormatNames) {
        if (formatName == name)
            return format;
    }
    throw UsageError(Format(Tr("unknown format '%s'"), std::string(name).c_str()));
}

// `value` as a number from `min` to `max`; else a usage error that `complaint` words, a format of the
// option's name, the range and the value.
int NumberOption(const char* name, const std::string& value, int min, int max, const char* complaint)
{
    if (const auto number = text::ParseDecimal(value, min, max))
        return *number;
    throw UsageError(Format(complaint, name, min, max, value.c_str()));
}

std::uint64_t SizeOption(const char* name, const std::string& value)
{
    if (const auto size = download::ParseSize(value))
        return *size;
    if (download::IsZeroSize(value))
        throw UsageError(Format(Tr("%s 0 would refuse every file: give a size larger than 0"), name));
    throw UsageError(
        Format(Tr("%s takes a size in bytes, or with K, M, G or T (8M), got '%s'"), name, value.c_str()));
}

std::uint64_t RateOption(const char* name, const std::string& value)
{
    if (const auto rate = download::ParseSize(value))
        return *rate;
    throw UsageError(
        Format(Tr("%s takes bytes a second, or with K, M, G or T (500K), got '%s'"), name, value.c_str()));
}

// What the parser gathers, as typed, before it is judged and turned into CliOptions.
struct Given {
    bool help = false;
    bool version = false;
    std::optional<std::string> format;
    std::optional<std::string> jobs;
    std::optional<std::string> retryWait;
    bool quiet = false;
    bool verbose = false;
    std::optional<std::string> download;
    bool force = false;
    std::optional<std::string> maxFileSize;
    std::optional<std::string> limitRate;
    bool portableNames = false;
    std::optional<std::string> downloadArchive;
    bool writePlaylist = false;
    bool embedMetadata = false;
    std::vector<std::string> inputs;
    std::vector<std::string> addresses;
    std::string config;  // read before the others (ConfigChosen); named here so that it is known
    bool noConfig = false;
};

// The command's options, bound to `given`. Each option taken once keeps its last value, as getopt
// users expect of "--jobs 3 --jobs 5"; --input and the addresses keep every one, in order.
class OptionParser {
public:
    explicit OptionParser(Given& given)
    {
        m_app.set_help_flag();
        m_app.allow_extras();
        m_app.option_defaults()->multi_option_policy(CLI::MultiOptionPolicy::TakeLast);
        m_app.add_flag("-h,--help", given.help);
        m_app.add_flag("-V,--version", given.version);
        m_app.add_option("-f,--format", given.format);
        m_app.add_option("-j,--jobs", given.jobs);
        m_app.add_option("--retry-wait", given.retryWait);
        m_app.add_flag("-q,--quiet", given.quiet);
        m_app.add_flag("-v,--verbose", given.verbose);
        m_app.add_option("-d,--download", given.download);
        m_app.add_flag("--force", given.force);
        m_app.add_option("--max-filesize", given.maxFileSize);
        m_app.add_option("--limit-rate", given.limitRate);
        m_app.add_flag("--portable-names", given.portableNames);
        m_app.add_option("--download-archive", given.downloadArchive);
        m_app.add_flag("--write-playlist", given.writePlaylist);
        m_app.add_flag("--embed-metadata", given.embedMetadata);
        m_inputs = m_app.add_option("-i,--input", given.inputs)
                       ->expected(1)
                       ->allow_extra_args(false)
                       ->multi_option_policy(CLI::MultiOptionPolicy::TakeAll);
        m_app.add_option("--config", given.config);
        m_app.add_flag("--no-config", given.noConfig);
        m_addresses =
            m_app.add_option("addresses", given.addresses)->multi_option_policy(CLI::MultiOptionPolicy::TakeAll);
    }

    // Throws UsageError for any argument the command does not take.
    void Parse(const std::vector<std::string>& args)
    {
        RefuseEmptyValues(args);
        std::vector<std::string> reversed(args.rbegin(), args.rend());  // as CLI11 reads a vector
        try {
            m_app.parse(reversed);
        } catch (const CLI::ArgumentMismatch& error) {
            const std::string what = error.what();
            throw UsageError(Format(Tr("%s needs a value"), what.substr(0, what.find(':')).c_str()));
        } catch (const CLI::ConversionError& error) {
            // Only a flag's value is converted by CLI11 ("Could not convert: --quiet = maybe").
            const std::string what = error.what();
            const auto name = what.find("--");
            const auto equals = what.find(" = ", name);
            if (name == std::string::npos || equals == std::string::npos)
                throw UsageError(what);
            throw UsageError(Format(Tr("%s takes true or false, got '%s'"),
                                    what.substr(name, equals - name).c_str(), what.substr(equals + 3).c_str()));
        } catch (const CLI::ParseError& error) {
            throw UsageError(error.what());
        }
        for (const std::string& extra : m_app.remaining()) {
            if (extra != "--")
                throw UsageError(Format(Tr("unknown option '%s'"), extra.c_str()));
        }
    }

    // The addresses typed and the --input files, in the order given.
    std::vector<AddressSource> Sources(const Given& given) const
    {
        std::vector<AddressSource> sources;
        std::size_t address = 0;
        std::size_t input = 0;
        for (const CLI::Option* option : m_app.parse_order()) {
            if (option == m_addresses && address < given.addresses.size())
                sources.push_back({false, given.addresses[address++]});
            if (option == m_inputs && input < given.inputs.size())
                sources.push_back({true, given.inputs[input++]});
        }
        return sources;
    }

    // Whether `name` is a long option a config file may set.
    bool Settable(const std::string& name) const
    {
        return std::find(kCommandLineOnly.begin(), kCommandLineOnly.end(), name) == kCommandLineOnly.end() &&
               m_app.get_option_no_throw("--" + name) != nullptr;
    }

private:
    // "--name=" of an option that takes a value: CLI11 would take the next argument for that value;
    // of a flag, CLI11 would take it for true. --help and --version ask for something whatever
    // follows them, so a value there is a mistake rather than a way to ask for nothing.
    void RefuseEmptyValues(const std::vector<std::string>& args) const
    {
        for (auto arg = args.begin(); arg != args.end() && *arg != "--"; ++arg) {
            if (!arg->starts_with("--"))
                continue;
            const std::string name = arg->substr(0, arg->find('='));
            if (name.size() != arg->size() && (name == "--help" || name == "--version"))
                throw UsageError(Format(Tr("%s takes no value"), name.c_str()));
            if (!arg->ends_with("="))
                continue;
            const CLI::Option* option = m_app.get_option_no_throw(name);
            if (option && option->get_expected_min() > 0)
                throw UsageError(Format(Tr("%s needs a value"), name.c_str()));
            if (option)
                throw UsageError(Format(Tr("%s takes true or false, got '%s'"), name.c_str(), ""));
        }
    }

    CLI::App m_app{"", "sorvane-cli"};
    CLI::Option* m_inputs = nullptr;
    CLI::Option* m_addresses = nullptr;
};

// The options judged from what was given, each on its own, as the options' ranges and names say.
CliOptions JudgedOptions(const Given& given, std::vector<AddressSource> sources)
{
    CliOptions options;
    options.action =
        given.help ? CliOptions::Action::Help : (given.version ? CliOptions::Action::Version : CliOptions::Action::Run);
    if (options.action != CliOptions::Action::Run)
        return options;
    if (given.format)
        options.format = FormatNamed(*given.format);
    options.job.buildReport = options.format == OutputFormat::Report;
    if (given.jobs)
        options.job.jobs =
            NumberOption("--jobs", *given.jobs, 1, kMaxJobs, Tr("%s takes a number from %d to %d, got '%s'"));
    if (given.retryWait)
        options.job.retryWait = std::chrono::milliseconds(NumberOption(
            "--retry-wait", *given.retryWait, 0, kMaxRetryWaitMs, Tr("%s takes milliseconds from %d to %d, got '%s'")));
    options.quiet = given.quiet;
    options.verbose = given.verbose;
    if (given.download) {
        if (given.download->empty())
            throw UsageError(Tr("--download needs a folder"));
        options.downloadFolder = std::filesystem::path(*given.download);
    }
    options.force = given.force;
    if (given.maxFileSize)
        options.maxFileBytes = SizeOption("--max-filesize", *given.maxFileSize);
    if (given.limitRate)
        options.limitRate = RateOption("--limit-rate", *given.limitRate);
    options.portableNames = given.portableNames;
    if (given.downloadArchive) {
        if (given.downloadArchive->empty())
            throw UsageError(Tr("--download-archive needs a file"));
        options.downloadArchive = std::filesystem::path(*given.downloadArchive);
    }
    options.writePlaylist = given.writePlaylist;
    options.embedMetadata = given.embedMetadata;
    for (const AddressSource& source : sources) {
        if (source.isFile && source.text.empty())
            throw UsageError(Tr("--input needs a file, or - for standard input"));
    }
    options.sources = std::move(sources);
    return options;
}

// The options that go with --download have it, wherever each was given.
void CheckCompanions(const CliOptions& options)
{
    if (options.force && !options.downloadFolder)
        throw UsageError(Format(Tr("%s goes with --download"), "--force"));
    if (options.maxFileBytes && !options.downloadFolder)
        throw UsageError(Format(Tr("%s goes with --download"), "--max-filesize"));
    if (options.limitRate && !options.downloadFolder)
        throw UsageError(Format(Tr("%s goes with --download"), "--limit-rate"));
    if (options.downloadArchive && !options.downloadFolder)
        throw UsageError(Format(Tr("%s goes with --download"), "--download-archive"));
    if (options.writePlaylist && !options.downloadFolder)
        throw UsageError(Format(Tr("%s goes with --download"), "--write-playlist"));
    if (options.embedMetadata && !options.downloadFolder)
        throw UsageError(Format(Tr("%s goes with --download"), "--embed-metadata"));
}

CliOptions ParsedArguments(const std::vector<std::string>& args)
{
    Given given;
    OptionParser parser(given);
    parser.Parse(args);
    return JudgedOptions(given, parser.Sources(given));
}

CliOptions ParseArguments(const std::vector<std::string>& args)
{
    CliOptions options = ParsedArguments(args);
    CheckCompanions(options);
    return options;
}

// A run that saves nothing: the config's settings for saving are what a run with --download would
// use, and pass by this one.
void DropSavingSettings(CliOptions& options)
{
    options.force = false;
    options.maxFileBytes.reset();
    options.limitRate.reset();
    options.downloadArchive.reset();
    options.writePlaylist = false;
    options.embedMetadata = false;
}

// The setting as the argument that says the same: "--jobs=8".
std::string AsArgument(const ConfigSetting& setting)
{
    return "--" + setting.name + "=" + setting.value;
}

// Each setting on its own first, so that a wrong one is named by its file and line. A setting that
// goes with another, --force with --download, may have it elsewhere: that is judged with the rest.
void CheckSettings(const std::vector<ConfigSetting>& settings)
{
    for (const ConfigSetting& setting : settings) {
        const std::string where = setting.file + ":" + std::to_string(setting.line) + ": ";
        Given given;
        OptionParser parser(given);
        if (!parser.Settable(setting.name))
            throw UsageError(where + Format(Tr("unknown setting '%s'"), setting.name.c_str()));
        try {
            parser.Parse({AsArgument(setting)});
            JudgedOptions(given, parser.Sources(given));
        } catch (const UsageError& error) {
            throw UsageError(where + error.what());
        }
    }
}

}  // namespace

UsageError CannotRead(const std::string& file, int error)
{
    return UsageError(Format(Tr("cannot read '%s': %s"), file.c_str(), std::strerror(error)));
}

UsageError NotARegularFile(const std::string& file)
{
    return UsageError(Format(Tr("cannot read '%s': not a regular file"), file.c_str()));
}

ConfigChoice ConfigChosen(const std::vector<std::string>& args)
{
    ConfigChoice choice;
    for (std::size_t i = 0; i < args.size() && args[i] != "--"; ++i) {
        if (args[i] == "--no-config") {
            choice = {.kind = ConfigChoice::Kind::None};
        } else if (args[i] == "--config" && i + 1 < args.size()) {
            choice = {.kind = ConfigChoice::Kind::File, .file = args[++i]};
        } else if (args[i].starts_with("--config=")) {
            choice = {.kind = ConfigChoice::Kind::File, .file = args[i].substr(9)};
        }
    }
    // As "--download=" is: no file named rather than a file named "".
    if (choice.kind == ConfigChoice::Kind::File && choice.file.empty())
        throw UsageError(Format(Tr("%s needs a value"), "--config"));
    return choice;
}

std::vector<std::string>::const_iterator HelpOrVersionAsked(const std::vector<std::string>& args)
{
    const auto end = std::find(args.begin(), args.end(), "--");
    const auto asked = std::find_if(args.begin(), end, [](std::string_view arg) {
        return arg == "-h" || arg == "--help" || arg == "-V" || arg == "--version";
    });
    return asked == end ? args.end() : asked;
}

CliOptions ParseOptions(const std::vector<std::string>& args, const std::vector<ConfigSetting>& settings)
{
    // As getopt reads them: a mistake before --help is reported, anything after it is not read.
    const auto asked = HelpOrVersionAsked(args);
    if (asked != args.end()) {
        CliOptions options = ParseArguments({args.begin(), asked});
        options.action =
            (*asked == "-h" || *asked == "--help") ? CliOptions::Action::Help : CliOptions::Action::Version;
        return options;
    }
    CheckSettings(settings);
    std::vector<std::string> all;
    for (const ConfigSetting& setting : settings)
        all.push_back(AsArgument(setting));
    all.insert(all.end(), args.begin(), args.end());
    CliOptions options = ParsedArguments(all);
    if (!options.downloadFolder) {
        // Only the command line's own options must have --download beside them.
        CheckCompanions(ParsedArguments(args));
        DropSavingSettings(options);
    }
    return options;
}

std::string UsageText()
{
    // One message for each part, so that a new option is one new message.
    std::string text = Format(Tr("usage: sorvane-cli [OPTION]... [ADDRESS]...\n"
                                 "Resolves every song of an album page into its name and direct link, album after\n"
                                 "album, each address once. ADDRESS defaults to the album\n"
                                 "  %s\n"),
                              text::ToUtf8(kDefaultAlbumAddress).c_str());
    text += "\n";
    text += Tr("  -f, --format FORMAT  what standard output gets:\n"
               "      --format report  the numbered report of names and links (default)\n"
               "      --format links   the direct links alone, one per line\n"
               "      --format aria2   an aria2 input file that names each file after its song\n"
               "      --format json    one JSON object: address, song count, songs, failed\n"
               "                       numbers; with several albums, one array of them\n"
               "      --format m3u     an extended M3U playlist (UTF-8) that a media player\n"
               "                       streams; with --download, of the saved files\n");
    text += Tr("  -i, --input FILE     also run the album addresses in FILE, one a line (-\n"
               "                       reads standard input; blank lines and # lines skipped)\n");
    text += Format(Tr("  -j, --jobs N         resolve up to N songs at once, 1 to %d (default 1); the\n"
                      "                       output is the same whatever N\n"),
                   kMaxJobs);
    text += Format(Tr("      --retry-wait MS  wait MS milliseconds, 0 to %d (default 0), before\n"
                      "                       each new attempt at a page that failed: for a service\n"
                      "                       that asks for a verification code after many requests\n"),
                   kMaxRetryWaitMs);
    text += Tr("  -d, --download DIR   save every resolved song as DIR/NN. NAME.EXT as well\n"
               "                       (DIR made if missing; with several albums,\n"
               "                       DIR/ALBUM_ID/): fetched into NAME.EXT.part, resumed\n"
               "                       after a failure or an interruption (in a later run only\n"
               "                       while the server has the same file), and given its name\n"
               "                       only once its length and first bytes show an MP3 file;\n"
               "                       a song not saved counts as failed. A file already there\n"
               "                       is kept, with no request\n");
    text += Tr("      --force          with --download, fetch files again even when they are\n"
               "                       there\n");
    text += Tr("      --max-filesize SIZE  with --download, fail at once a file larger than\n"
               "                       SIZE bytes (or with K, M, G, T: 8M; default 4G), and\n"
               "                       stop one that grows past it; a file larger than the free\n"
               "                       room on the disk, less 64 MiB kept free, fails at once\n"
               "                       too (that song is not saved, the others go on)\n");
    text += Tr("      --limit-rate RATE  with --download, fetch files at no more than RATE\n"
               "                       bytes a second (or with K, M, G, T: 500K, 2M) for all of\n"
               "                       them together, whatever --jobs; the pages are not held\n"
               "                       back\n");
    text += Tr("      --portable-names name files as FAT, exFAT and NTFS take them: < > : \" \\ |\n"
               "                       ? * become _, no dot or blank at the end (a song whose\n"
               "                       name the file system refuses gets that form anyway)\n");
    text += Tr("      --download-archive FILE  with --download, skip the songs whose ids FILE\n"
               "                       lists, wherever their files are now: no request for\n"
               "                       their pages or files; they count as saved, and the\n"
               "                       formats leave them out, their links being unknown\n"
               "                       (json: their numbers as \"archived\"). Each song saved\n"
               "                       adds a line \"sorvane SONG_ID\" to FILE (made if missing)\n");
    text += Tr("      --write-playlist with --download, also write ALBUM.m3u8 beside each\n"
               "                       album's files (ALBUM: the album's title, else its id):\n"
               "                       the songs saved, and the archived ones whose files are\n"
               "                       there under their numbers, in order\n");
    text += Tr("      --embed-metadata with --download, write tags into each file fetched,\n"
               "                       before it gets its name (ID3v2.4, with TagLib): the\n"
               "                       song's name, its number as 3/11 and the album's title,\n"
               "                       each where the file has none of its own; a file TagLib\n"
               "                       cannot tag is saved as it is (json: \"untagged\")\n");
    text += Tr("  -q, --quiet          no progress on a terminal\n");
    text += Tr("  -v, --verbose        a line on standard error for every request as it ends\n"
               "                       (what it was for, the attempt, the address, the status\n"
               "                       or error, bytes, milliseconds, a new or reused\n"
               "                       connection, why it did not count) and for every wait\n");
    text += Tr("      --config FILE    read the settings of FILE instead of the config file\n");
    text += Tr("      --no-config      read no config file\n");
    text += Tr("  -h, --help           print this help and exit\n");
    text += Tr("  -V, --version        print the version and exit\n");
    text += "\n";
    text += Tr("Settings: the config file $XDG_CONFIG_HOME/sorvane/config (without that\n"
               "variable, ~/.config/sorvane/config), when there, holds one setting a line,\n"
               "\"name = value\", named as the long options (jobs = 8, download = ~/Music,\n"
               "quiet = true); a # at the start of a line or after a blank starts a comment,\n"
               "unless within quotes around the value, which are dropped (download =\n"
               "\"~/Music #2\"); the command line wins over it.\n");
    text += Tr("With several albums, report separates them by a line \"==> ADDRESS <==\", and\n"
               "links, aria2 and m3u list every album's songs in order; an album that fails\n"
               "does not stop the others, and standard error names it.\n");
    text += Tr("Exit status: 0 all songs resolved (and saved), 3 some failed, 4 no album page\n"
               "or no song, 1 an error ended the job, 2 a usage error, 130 interrupted (run the\n"
               "same command again to resume the download). With several albums, the worst of\n"
               "theirs: 1, then 4, then 3, then 0.\n");
    return text;
}

std::string TryHelp()
{
    return Tr("Try 'sorvane-cli --help' for more information.\n");
}

}  // namespace cli
