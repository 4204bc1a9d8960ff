#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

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
    std::optional<std::filesystem::path> downloadFolder;  // --download: where the songs are saved
    bool force = false;  // --force: save files again that are there already
    std::optional<std::uint64_t> maxFileBytes;  // --max-filesize; none: download::kDefaultMaxFileBytes
    std::optional<std::uint64_t> limitRate;  // --limit-rate: bytes a second, all files together; none: no limit
    bool portableNames = false;  // --portable-names
    AlbumJobOptions job;  // --jobs and --retry-wait
    // The albums' addresses in the order given; none: the default album.
    std::vector<AddressSource> sources;
};

// The ranges --jobs and --retry-wait take.
inline constexpr int kMaxJobs = 16;
inline constexpr int kMaxRetryWaitMs = 600'000;

// An argument list the command does not take; what() says which argument and why.
class UsageError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Reads the arguments after the program's name. "--help" and "--version" win as soon as they are
// met; "--" ends the options, so that an address may begin with "-". An option with a value takes
// it as the next argument or after "=".
CliOptions ParseOptions(const std::vector<std::string>& args);

// The usage lines, each ending in "\n".
std::string UsageText();

}  // namespace cli
