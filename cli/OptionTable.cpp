/*
 * Holds the command's options as one constant table: a row gives an option's names, its help and,
 * as the option needs, a function that takes its value, a flag to set or an action. The take
 * functions turn the value's text into a setting in CliOptions, and throw UsageError for one they
 * cannot use. NumberOf, PathOf and SecondsOf do the conversions several of them need, with the
 * limits and the complaint read from the row, so that a limit changed there changes in the check
 * and in the message together. OptionRows and OptionNamed hand the rows out.
 */
#include "cli/OptionTable.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <utility>

#include "cli/SongSelection.h"
#include "download/SizeLimits.h"
#include "cli/TerminalText.h"
#include "messages/Translate.h"
#include "platform/net/Proxy.h"
#include "text/Decimal.h"
#include "text/Utf8Path.h"

namespace cli {

namespace {

using messages::Format;
using messages::Tr;
using messages::TrLater;

// The words --format takes, compared whole and by case, so "JSON" is unknown. The array's size is
// written out and has to grow with the list; the help of --format names the same words by hand.
constexpr std::array<std::pair<std::string_view, OutputFormat>, 5> kFormatNames{{
    {"report", OutputFormat::Report},
    {"links", OutputFormat::Links},
    {"aria2", OutputFormat::Aria2},
    {"json", OutputFormat::Json},
    {"m3u", OutputFormat::M3u},
}};

// A string_view does not promise the zero byte at its end that '%s' needs, so the messages take
// the name from this copy. Calling c_str() on the returned temporary is good until the end of the
// full expression, which covers the call to Format.
std::string NameOf(const OptionRow& row)
{
    return std::string(row.longForm);
}

// The value as a number in the row's range; else the usage error its complaint words, a format of
// the option's name, the range and the value.
int NumberOf(const OptionRow& row, const std::string& value)
{
    // A text that is no number and a number out of range both give no value here, and so get the
    // same complaint: "--jobs x" and "--jobs 0" are refused in the same words.
    if (const auto number = text::ParseDecimal(value, row.min, row.max))
        return *number;
    // The row's complaint has to take '%s', '%d', '%d' and '%s' in this order, for the name, the
    // two limits and the value, as those of --jobs, --retry-wait and --id3v2-version do. The
    // format is picked at run time, so a row with other conversions would not match the arguments
    // given here.
    throw UsageError(Format(Tr(row.complaint), NameOf(row).c_str(), row.min, row.max, value.c_str()));
}

// The value as a file's or a folder's name; an empty one is the row's complaint.
std::filesystem::path PathOf(const OptionRow& row, const std::string& value)
{
    // The complaint is a whole sentence here, with nothing to fill in, unlike the one NumberOf
    // formats: a row whose function calls PathOf needs that kind.
    if (value.empty())
        throw UsageError(Tr(row.complaint));
    return text::PathOfUtf8(value);
}

// Seconds written as digits, with up to three after a point ("0.5"), from 0 to `max`.
std::optional<std::chrono::milliseconds> SecondsOf(std::string_view value, int max)
{
    const std::size_t point = value.find('.');
    // Without a point, `point` is npos and substr gives the whole value, so "2" and "2.5" are both
    // read by this line.
    const auto whole = text::ParseDecimal(value.substr(0, point), 0, max);
    if (!whole)
        return std::nullopt;
    // Counted in whole milliseconds from here on, so that a value such as "0.1" is exact, which a
    // floating-point number would not make it.
    std::chrono::milliseconds seconds = std::chrono::seconds(*whole);
    if (point != std::string_view::npos) {
        const std::string_view decimals = value.substr(point + 1);
        const auto thousandths = text::ParseDecimal(decimals, 0, 999);
        // The length is tested as well as the number: "0005" is within 999 and still has a digit
        // too many.
        if (!thousandths || decimals.size() > 3)
            return std::nullopt;
        int scale = 1;
        // Makes up for the digits not written: "5" has one, so scale becomes 100 and the value 500
        // ms; "05" has two, scale 10, which gives 50 ms; "250" keeps scale 1.
        for (std::size_t digit = decimals.size(); digit < 3; ++digit)
            scale *= 10;
        seconds += std::chrono::milliseconds(*thousandths * scale);
    }
    // The whole part was within the limit, but the decimals can carry the sum past it: with a max
    // of 10, "10" and "10.0" pass, while "10.5" is 10500 ms and is refused.
    if (seconds > std::chrono::seconds(max))
        return std::nullopt;
    return seconds;
}

// The take functions share one signature, so that a row can point to whichever it needs; those
// that have no use for the row leave that parameter unnamed. Here the accepted words come from
// kFormatNames and not from the row.
void TakeFormat(const OptionRow&, const std::string& value, CliOptions& options)
{
    const auto named = std::find_if(kFormatNames.begin(), kFormatNames.end(),
                                    [&](const auto& format) { return format.first == value; });
    if (named == kFormatNames.end())
        throw UsageError(Format(Tr("unknown format '%s'"), value.c_str()));
    options.format = named->second;
}

void TakeJobs(const OptionRow& row, const std::string& value, CliOptions& options)
{
    options.job.jobs = NumberOf(row, value);
}

// Takes a whole number of milliseconds, where --wait takes seconds with decimals.
void TakeRetryWait(const OptionRow& row, const std::string& value, CliOptions& options)
{
    options.job.retryWait = std::chrono::milliseconds(NumberOf(row, value));
}

// NumberOf reads whole numbers, so this option goes through SecondsOf instead. That one starts
// from 0 by itself and is given the upper limit alone: row.min serves the message here and not the
// check, and changing it in the row would not change what is accepted.
void TakeWait(const OptionRow& row, const std::string& value, CliOptions& options)
{
    if (const auto wait = SecondsOf(value, row.max)) {
        options.wait = *wait;
        return;
    }
    throw UsageError(Format(Tr(row.complaint), NameOf(row).c_str(), row.min, row.max, ShownText(value).c_str()));
}

// An empty value skips the check and is stored as it is, since --proxy "" asks for no proxy at
// all. Another value is stored when ProxyRefusal has no reason against it; a reason it does give
// ends up in the message, after the option's name and the value.
void TakeProxy(const OptionRow& row, const std::string& value, CliOptions& options)
{
    if (!value.empty()) {
        if (const auto why = net::ProxyRefusal(value))
            throw UsageError(Format(Tr("%s cannot use '%s': %s"), NameOf(row).c_str(), ShownText(value).c_str(), why->c_str()));
    }
    options.proxy = value;
}

// The row's range is 3 to 4, so those two versions are the only numbers that get through, and the
// complaint can word the limits as a choice, "%d or %d".
void TakeId3v2Version(const OptionRow& row, const std::string& value, CliOptions& options)
{
    options.id3v2Version = NumberOf(row, value);
}

// PathOf refuses an empty value before the folder is set. An empty path joined with a file's name
// would be a path in the current folder, which the user did not ask for.
void TakeDownloadFolder(const OptionRow& row, const std::string& value, CliOptions& options)
{
    options.downloadFolder = PathOf(row, value);
}

void TakeDownloadArchive(const OptionRow& row, const std::string& value, CliOptions& options)
{
    // The path alone is kept: the file is not opened or made while the options are read.
    options.downloadArchive = PathOf(row, value);
}

// Builds the stored value straight from the text, with no check here: what its constructor throws
// for a bad template goes on to the caller like the other usage errors.
void TakeOutput(const OptionRow&, const std::string& value, CliOptions& options)
{
    options.output.emplace(value);
}

void TakeSongs(const OptionRow&, const std::string& value, CliOptions& options)
{
    // The list is parsed once, here, so a bad one fails while the options are read and not at the
    // first song. The lambda holds the selection by value, because the filter is called long after
    // this function has returned; its argument counts from 1, as the numbers in the list do.
    options.job.selectSong = [selection = SongSelection(value)](int number) { return selection.Keeps(number); };
}

// Three outcomes: a size that can be read is stored, a zero gets a sentence saying why it is of no
// use, and the rest get the one that tells which forms are taken.
void TakeMaxFileSize(const OptionRow& row, const std::string& value, CliOptions& options)
{
    const std::string name = NameOf(row);
    if (const auto size = download::ParseSize(value)) {
        options.maxFileBytes = *size;
        return;
    }
    // Asked after ParseSize has given nothing, to tell a zero, which is written correctly but
    // would be a limit no file passes, from a text that is no size.
    if (download::IsZeroSize(value))
        throw UsageError(Format(Tr("%s 0 would refuse every file: give a size larger than 0"), name.c_str()));
    throw UsageError(
        Format(Tr("%s takes a size in bytes, or with K, M, G or T (8M), got '%s'"), name.c_str(), value.c_str()));
}

// Reads the rate with the same parser as --max-filesize, so both options take the same suffixes. A
// zero is not told apart here: whatever ParseSize gives nothing for gets the one message.
void TakeLimitRate(const OptionRow& row, const std::string& value, CliOptions& options)
{
    if (const auto rate = download::ParseSize(value)) {
        options.limitRate = *rate;
        return;
    }
    throw UsageError(Format(Tr("%s takes bytes a second, or with K, M, G or T (500K), got '%s'"), NameOf(row).c_str(),
                            value.c_str()));
}

using enum OptionKind;

// A row names what its option needs and leaves the rest at the defaults; the designated names have
// to follow the order of OptionRow's members. The options in goesWith and goesWithDownload are not
// looked at by the take functions, as an option may stand before the one it goes with. TrLater
// leaves the texts untranslated in the table, and Tr translates a complaint when it is thrown. The
// help of --jobs, --retry-wait and --wait has a '%d' where the upper limit belongs, so whoever
// prints it must fill that in.
const OptionRow kOptionRows[] = {
    {.longForm = "--format",
     .shortForm = "-f",
     .kind = Value,
     .take = TakeFormat,
     .setting = "format",
     .help = TrLater("  -f, --format FORMAT  what standard output gets:\n"
                     "      --format report  the numbered report of names and links (default)\n"
                     "      --format links   the direct links alone, one per line\n"
                     "      --format aria2   an aria2 input file that names each file after its song\n"
                     "      --format json    one JSON object: address, song count, songs, failed\n"
                     "                       numbers; with several albums, one array of them\n"
                     "      --format m3u     an extended M3U playlist (UTF-8) that a media player\n"
                     "                       streams; with --download, of the saved files\n")},
    {.longForm = "--input",
     .shortForm = "-i",
     .kind = Values,
     .complaint = TrLater("--input needs a file, or - for standard input"),
     .setting = "input",
     .help = TrLater("  -i, --input FILE     also run the album addresses in FILE, one a line (-\n"
                     "                       reads standard input; blank lines and # lines skipped)\n")},
    {.longForm = "--songs",
     .kind = Value,
     .take = TakeSongs,
     .setting = "songs",
     .help = TrLater("      --songs LIST     only the songs LIST numbers, counting from 1: 3, 1,4,7,\n"
                     "                       2-5, 10- (to the end), -3 (the first three); the others\n"
                     "                       are not requested, and the formats leave them out\n"
                     "                       (json: their numbers as \"unselected\")\n")},
    {.longForm = "--jobs",
     .shortForm = "-j",
     .kind = Value,
     .take = TakeJobs,
     .min = 1,
     .max = kMaxJobs,
     .complaint = TrLater("%s takes a number from %d to %d, got '%s'"),
     .setting = "jobs",
     .help = TrLater("  -j, --jobs N         resolve up to N songs at once, 1 to %d (default 1); the\n"
                     "                       output is the same whatever N\n")},
    {.longForm = "--retry-wait",
     .kind = Value,
     .take = TakeRetryWait,
     .min = 0,
     .max = kMaxRetryWaitMs,
     .complaint = TrLater("%s takes milliseconds from %d to %d, got '%s'"),
     .setting = "retry-wait",
     .help = TrLater("      --retry-wait MS  wait MS milliseconds, 0 to %d (default 0), before\n"
                     "                       each new attempt at a page that failed: for a service\n"
                     "                       that asks for a verification code after many requests\n")},
    {.longForm = "--wait",
     .kind = Value,
     .take = TakeWait,
     .min = 0,
     .max = kMaxWaitSeconds,
     .complaint = TrLater("%s takes seconds from %d to %d, with up to three decimals (0.5), got '%s'"),
     .setting = "wait",
     .help = TrLater("      --wait SECONDS   start each page request (album and song pages, not files)\n"
                     "                       at least SECONDS after the one before, 0 to %d (0.5;\n"
                     "                       default 0), whatever --jobs: for a service that blocks\n"
                     "                       an address that asks too fast\n")},
    {.longForm = "--random-wait",
     .flag = &CliOptions::randomWait,
     .goesWith = "--wait",
     .setting = "random-wait",
     .help = TrLater("      --random-wait    with --wait, make each of those waits from 0.5 to 1.5\n"
                     "                       times SECONDS\n")},
    {.longForm = "--proxy",
     .kind = Value,
     .take = TakeProxy,
     .setting = "proxy",
     .takesNothing = true,
     .help = TrLater("      --proxy URL      send every request through the proxy URL\n"
                     "                       (http://HOST:PORT, socks5h://HOST:PORT, ...) instead of\n"
                     "                       the environment's http_proxy or all_proxy; --proxy \"\"\n"
                     "                       uses none\n")},
    {.longForm = "--download",
     .shortForm = "-d",
     .kind = Value,
     .take = TakeDownloadFolder,
     .complaint = TrLater("--download needs a folder"),
     .setting = "download",
     .help = TrLater("  -d, --download DIR   save every resolved song as DIR/NN. NAME.EXT as well\n"
                     "                       (DIR made if missing; with several albums,\n"
                     "                       DIR/ALBUM_ID/): fetched into NAME.EXT.part, resumed\n"
                     "                       after a failure or an interruption (in a later run only\n"
                     "                       while the server has the same file), and given its name\n"
                     "                       only once its length and first bytes show an MP3 file;\n"
                     "                       a song not saved counts as failed. A file already there\n"
                     "                       is kept, with no request\n")},
    {.longForm = "--output",
     .shortForm = "-o",
     .kind = Value,
     .take = TakeOutput,
     .setting = "output",
     .help = TrLater("  -o, --output TEMPLATE  with --download, save each song as DIR/TEMPLATE, a /\n"
                     "                       making folders, with its fields filled in: {number}\n"
                     "                       {count} {name} {ext} {id} {album} (the title, else the\n"
                     "                       id) {album_id}; {{ and }} for braces. Default\n"
                     "                       \"{number}. {name}.{ext}\", with several albums\n"
                     "                       \"{album_id}/{number}. {name}.{ext}\"; two songs of one\n"
                     "                       name: the second is not saved. Without --download, the\n"
                     "                       names of the aria2 format's out= lines\n")},
    {.longForm = "--force",
     .flag = &CliOptions::force,
     .goesWithDownload = true,
     .setting = "force",
     .help = TrLater("      --force          with --download, fetch files again even when they are\n"
                     "                       there\n")},
    {.longForm = "--max-filesize",
     .kind = Value,
     .take = TakeMaxFileSize,
     .goesWithDownload = true,
     .setting = "max-filesize",
     .help = TrLater("      --max-filesize SIZE  with --download, fail at once a file larger than\n"
                     "                       SIZE bytes (or with K, M, G, T: 8M; default 4G), and\n"
                     "                       stop one that grows past it; a file larger than the free\n"
                     "                       room on the disk, less 64 MiB kept free, fails at once\n"
                     "                       too (that song is not saved, the others go on)\n")},
    {.longForm = "--limit-rate",
     .kind = Value,
     .take = TakeLimitRate,
     .goesWithDownload = true,
     .setting = "limit-rate",
     .help = TrLater("      --limit-rate RATE  with --download, fetch files at no more than RATE\n"
                     "                       bytes a second (or with K, M, G, T: 500K, 2M) for all of\n"
                     "                       them together, whatever --jobs; the pages are not held\n"
                     "                       back\n")},
    {.longForm = "--portable-names",
     .flag = &CliOptions::portableNames,
     .setting = "portable-names",
     .help = TrLater("      --portable-names name files as FAT, exFAT and NTFS take them: < > : \" \\ |\n"
                     "                       ? * become _, no dot or blank at the end, _ after a\n"
                     "                       name of Windows' devices (con_.mp3; a song whose name\n"
                     "                       the file system refuses gets that form anyway)\n")},
    {.longForm = "--download-archive",
     .kind = Value,
     .take = TakeDownloadArchive,
     .complaint = TrLater("--download-archive needs a file"),
     .goesWithDownload = true,
     .setting = "download-archive",
     .help = TrLater("      --download-archive FILE  with --download, skip the songs whose ids FILE\n"
                     "                       lists, wherever their files are now: no request for\n"
                     "                       their pages or files; they count as saved, and the\n"
                     "                       formats leave them out, their links being unknown\n"
                     "                       (json: their numbers as \"archived\"). Each song saved\n"
                     "                       adds a line \"sorvane SONG_ID\" to FILE (made if missing)\n")},
    {.longForm = "--write-playlist",
     .flag = &CliOptions::writePlaylist,
     .goesWithDownload = true,
     .setting = "write-playlist",
     .help = TrLater("      --write-playlist with --download, also write ALBUM.m3u8 beside each\n"
                     "                       album's files (ALBUM: the album's title, else its id):\n"
                     "                       the songs saved, and the archived ones whose files are\n"
                     "                       there under their numbers, in order\n")},
    {.longForm = "--embed-metadata",
     .flag = &CliOptions::embedMetadata,
     .goesWithDownload = true,
     .setting = "embed-metadata",
     .help = TrLater("      --embed-metadata with --download, write tags into each file fetched,\n"
                     "                       before it gets its name (ID3v2.4, with TagLib): the\n"
                     "                       song's name, its number as 3/11 and the album's title,\n"
                     "                       each where the file has none of its own; a file TagLib\n"
                     "                       cannot tag is saved as it is (json: \"untagged\")\n")},
    {.longForm = "--id3v2-version",
     .kind = Value,
     .take = TakeId3v2Version,
     .min = 3,
     .max = 4,
     .complaint = TrLater("%s takes %d or %d, got '%s'"),
     .goesWithDownload = true,
     .goesWith = "--embed-metadata",
     .setting = "id3v2-version",
     .help = TrLater("      --id3v2-version 3|4  with --embed-metadata, the tags' ID3v2 version: 4\n"
                     "                       (default) in UTF-8, or 3 in UTF-16, which more players\n"
                     "                       read; a file's own ID3v2.3 tag stays 2.3\n")},
    {.longForm = "--quiet",
     .shortForm = "-q",
     .flag = &CliOptions::quiet,
     .setting = "quiet",
     .help = TrLater("  -q, --quiet          no progress on a terminal\n")},
    {.longForm = "--verbose",
     .shortForm = "-v",
     .flag = &CliOptions::verbose,
     .setting = "verbose",
     .help = TrLater("  -v, --verbose        a line on standard error for every request as it ends\n"
                     "                       (what it was for, the attempt, the address, the status\n"
                     "                       or error, bytes, milliseconds, a new or reused\n"
                     "                       connection, why it did not count) and for every wait\n")},
    // --config and --no-config are read before the others (ConfigChosen): here they are only known.
    {.longForm = "--config",
     .kind = Value,
     .help = TrLater("      --config FILE    read the settings of FILE instead of the config file\n")},
    {.longForm = "--no-config", .help = TrLater("      --no-config      read no config file\n")},
    {.longForm = "--help",
     .shortForm = "-h",
     .action = CliOptions::Action::Help,
     .help = TrLater("  -h, --help           print this help and exit\n")},
    {.longForm = "--version",
     .shortForm = "-V",
     .action = CliOptions::Action::Version,
     .help = TrLater("  -V, --version        print the version and exit\n")},
};

}  // namespace

// A view of the static table, not a copy: it stays valid for the whole run, and the rows cannot be
// changed through it. They come in the order in which they are written above.
std::span<const OptionRow> OptionRows()
{
    return kOptionRows;
}

// Compares the whole long form, dashes included: "--jobs" is found, while "jobs" and the short
// "-j" are not. The pointer leads into the static table, so a caller may keep it and must not
// delete it.
const OptionRow* OptionNamed(std::string_view longForm)
{
    const auto row = std::find_if(std::begin(kOptionRows), std::end(kOptionRows),
                                  [&](const OptionRow& option) { return option.longForm == longForm; });
    // When nothing matches, the search ends one past the last row, which is no row to read; null
    // stands for that, and a caller has to test for it.
    return row == std::end(kOptionRows) ? nullptr : row;
}

}  // namespace cli
