#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "cli/ConfigFile.h"
#include "cli/NameTemplate.h"
#include "download/SizeLimits.h"
#include "extract/AlbumJobOptions.h"

namespace cli {

enum class OutputFormat { Report, Links, Aria2, Json, M3u };

// Where album addresses come from: one typed on the command line, or an --input file.
struct AddressSource {
    bool isFile = false;  // --input FILE: one address a line
    std::string text;  // the address as typed (UTF-8), or the file's name ("-": standard input)

    bool operator==(const AddressSource&) const = default;
};

struct CliOptions {
    enum class Action { Run, Help, Version };

    Action action = Action::Run;
    OutputFormat format = OutputFormat::Report;
    bool quiet = false;
    bool verbose = false;  // -v, --verbose: a line on standard error for every request and wait
    std::optional<std::filesystem::path> downloadFolder;  // --download: where the songs are saved
    bool force = false;  // --force: save files again that are there already
    std::optional<std::uint64_t> maxFileBytes;  // --max-filesize; none: download::kDefaultMaxFileBytes
    std::optional<std::uint64_t> limitRate;  // --limit-rate: bytes a second, all files together; none: no limit
    bool portableNames = false;  // --portable-names
    std::optional<std::filesystem::path> downloadArchive;  // --download-archive: the songs saved before
    bool writePlaylist = false;  // --write-playlist: ALBUM.m3u8 beside each album's files
    bool embedMetadata = false;  // --embed-metadata: the saved files get their tags
    int id3v2Version = 4;  // --id3v2-version: the tags' ID3v2 version, 3 or 4
    std::optional<std::string> proxy;  // --proxy: every request's proxy ("": none); none: the environment's
    std::chrono::milliseconds wait{0};  // --wait: between the starts of two page requests
    bool randomWait = false;  // --random-wait: each of those waits from half to one and a half times it
    std::optional<NameTemplate> output;  // -o, --output: the files' paths below the download folder
    AlbumJobOptions job;  // --jobs and --retry-wait
    // The albums' addresses in the order given; none: the default album.
    std::vector<AddressSource> sources;
};

// The ranges --jobs, --retry-wait and --wait take.
inline constexpr int kMaxJobs = 16;
inline constexpr int kMaxRetryWaitMs = 600'000;
inline constexpr int kMaxWaitSeconds = 3600;

// An argument list or a config file the command does not take; what() says which argument (or
// which file and line) and why, in one line.
class UsageError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The usage error for a file that cannot be read, with the system's text for `error` (an errno).
UsageError CannotRead(const std::string& file, int error);
// The usage error for a file that is not a regular file's name (a device, a pipe): such a file may
// never end, or block the command before it starts.
UsageError NotARegularFile(const std::string& file);

// Which config file the arguments ask for: `--config FILE` (read, and it must be there),
// `--no-config` (none), or neither (the default file, when there is one). Throws UsageError
// when FILE is empty.
struct ConfigChoice {
    enum class Kind { Default, File, None } kind = Kind::Default;
    std::filesystem::path file{};
};
ConfigChoice ConfigChosen(const std::vector<std::string>& args);

// The first "-h", "--help", "-V" or "--version" before "--"; args.end() when there is none.
std::vector<std::string>::const_iterator HelpOrVersionAsked(const std::vector<std::string>& args);

// Reads the settings of a config file, then the arguments after the program's name, as getopt
// does: short options ("-j 8", "-j8", "-qj8"), long ones with their value next or after "=",
// "--" ending the options, so that an address may begin with "-"; "--name=" is the option without
// its value, whatever argument follows. The arguments win over the
// settings; a setting is named as its long option ("jobs", "retry-wait"). "--help" and
// "--version" win unless an argument before them is wrong.
CliOptions ParseOptions(const std::vector<std::string>& args, const std::vector<ConfigSetting>& settings = {});

// The usage text in the user's language, each line ending in "\n" and within 80 columns (a Chinese
// character taking two).
std::string UsageText();

// The line after a usage error.
std::string TryHelp();

}  // namespace cli
