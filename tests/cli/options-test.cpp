/*
 * Feeds argument lists to ParseOptions and checks the CliOptions that come back or the exact text
 * of the UsageError, then runs whole commands through RunCli and checks the exit status and what
 * went to each stream. Most cases sit in tables, each run by a parameterized test, and smaller
 * tests cover the download options and the help text. Nothing here reads a config file:
 * ParseOptions gets arguments only, and RunWith puts --no-config before the rest.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "cli/Cli.h"
#include "cli/Options.h"
#include "extract/DefaultAlbum.h"
#include "sorvane/BuildSettings.h"
#include "tests/support/CaseName.h"
#include "tests/support/ThisSystem.h"
#include "text/Utf8.h"
#include "text/Utf8Path.h"

using namespace cli;

namespace {

using Action = CliOptions::Action;

// A row states every field the test compares, defaults included, so an option that changed
// something beside its own field would show.
struct AcceptedCase {
    const char* name;
    std::vector<std::string> args;
    Action action;
    OutputFormat format;
    bool quiet;
    // In the order typed, with addresses and --input files in one list, because the order decides
    // which is read first.
    std::vector<AddressSource> sources;
};

// The bool tells an --input file (true) from an address (false). So Typed("-") is an address that
// is a lone dash, while {true, "-"} is what --input=- gives.
AddressSource Typed(std::string address)
{
    return {false, std::move(address)};
}

// Arguments are read left to right, and --help ends the reading: "--help --bogus" is accepted, and
// in "-q -h" the quiet before it still counts. In "-qf m3u" the q is a flag, so f may follow
// behind the same dash and take the next argument as its value. kRejected holds the opposite
// order, "--bogus --help", which is an error.
const AcceptedCase kAccepted[] = {
    {"NoArguments", {}, Action::Run, OutputFormat::Report, false, {}},
    {"FormatAsNextArgument", {"--format", "json"}, Action::Run, OutputFormat::Json, false, {}},
    {"FormatWithEquals", {"--format=links"}, Action::Run, OutputFormat::Links, false, {}},
    {"ReportNamedExplicitly", {"--format", "report"}, Action::Run, OutputFormat::Report, false, {}},
    {"LastFormatWins", {"--format", "json", "--format=aria2"}, Action::Run, OutputFormat::Aria2, false, {}},
    {"AllTogether",
     {"--format", "aria2", "--quiet", "http://h/a?id=1"},
     Action::Run,
     OutputFormat::Aria2,
     true,
     {Typed("http://h/a?id=1")}},
    {"OptionsAfterAddress", {"http://h/a", "--quiet"}, Action::Run, OutputFormat::Report, true, {Typed("http://h/a")}},
    {"AddressAfterDoubleDash",
     {"--", "-not-an-option"},
     Action::Run,
     OutputFormat::Report,
     false,
     {Typed("-not-an-option")}},
    {"LoneDashIsAnAddress", {"-"}, Action::Run, OutputFormat::Report, false, {Typed("-")}},
    {"AddressKeptAsTyped", {" http://h/a \n"}, Action::Run, OutputFormat::Report, false, {Typed(" http://h/a \n")}},
    {"Utf8AddressDecoded", {"http://h/专辑"}, Action::Run, OutputFormat::Report, false, {Typed("http://h/专辑")}},
    {"EmptyAddress", {""}, Action::Run, OutputFormat::Report, false, {Typed("")}},
    {"HelpWinsOverLaterMistakes", {"--help", "--bogus"}, Action::Help, OutputFormat::Report, false, {}},
    {"SeveralAddressesAndInputsInOrder",
     {"http://h/a", "--input", "list.txt", "http://h/b", "--input=-"},
     Action::Run,
     OutputFormat::Report,
     false,
     {Typed("http://h/a"), {true, "list.txt"}, Typed("http://h/b"), {true, "-"}}},
    {"M3u", {"--format", "m3u"}, Action::Run, OutputFormat::M3u, false, {}},
    // Short options as getopt reads them: apart, joined to their value, several behind one dash.
    {"ShortFormatApart", {"-f", "links"}, Action::Run, OutputFormat::Links, false, {}},
    {"ShortFormatJoined", {"-fjson"}, Action::Run, OutputFormat::Json, false, {}},
    {"ShortFlagsTogether", {"-qf", "m3u"}, Action::Run, OutputFormat::M3u, true, {}},
    {"ShortInputs",
     {"-i", "a.txt", "http://h/a", "-i-"},
     Action::Run,
     OutputFormat::Report,
     false,
     {{true, "a.txt"}, Typed("http://h/a"), {true, "-"}}},
    {"ShortHelp", {"-q", "-h"}, Action::Help, OutputFormat::Report, true, {}},
    {"ShortVersion", {"-V"}, Action::Version, OutputFormat::Report, false, {}},
    {"OptionsAfterDoubleDashAreAddresses",
     {"-q", "--", "-h", "--format=json"},
     Action::Run,
     OutputFormat::Report,
     true,
     {Typed("-h"), Typed("--format=json")}},
    {"ConfigChoicesAreKnown", {"--no-config", "--config", "f"}, Action::Run, OutputFormat::Report, false, {}},
    {"Version", {"--quiet", "--version"}, Action::Version, OutputFormat::Report, true, {}},
};

class AcceptedArguments : public testing::TestWithParam<AcceptedCase> {};

TEST_P(AcceptedArguments, Parse)
{
    const AcceptedCase& c = GetParam();
    // A UsageError is not caught here, so a row that is refused fails with the exception's
    // message.
    const CliOptions options = ParseOptions(c.args);
    EXPECT_EQ(options.action, c.action);
    EXPECT_EQ(options.format, c.format);
    EXPECT_EQ(options.quiet, c.quiet);
    // Compares the whole list, so a missing, extra or swapped source fails.
    EXPECT_EQ(options.sources, c.sources);
}

INSTANTIATE_TEST_SUITE_P(Options, AcceptedArguments, testing::ValuesIn(kAccepted), CaseName());

// Both numbers are expected in each row, so a row that sets one also pins the default of the
// other: 1 job and no wait.
struct JobOptionsCase {
    const char* name;
    std::vector<std::string> args;
    int jobs;
    // Milliseconds, the unit --retry-wait itself takes, so "1500" is expected as 1500.
    long long retryWaitMs;
};

// "010" must give 10: a parser that guessed the base from the leading zero would read it as octal
// and give 8. 16 jobs and 600000 ms are the largest values taken; kRejected has the next ones up,
// 17 and 600001.
const JobOptionsCase kJobOptions[] = {
    {"OneJobAndNoWaitByDefault", {}, 1, 0},
    {"JobsAsNextArgument", {"--jobs", "8"}, 8, 0},
    {"JobsWithEquals", {"--jobs=16"}, 16, 0},
    {"OneJobNamedExplicitly", {"--jobs", "1"}, 1, 0},
    {"LeadingZeroIsStillDecimal", {"--jobs", "010"}, 10, 0},
    {"RetryWaitAsNextArgument", {"--retry-wait", "1500"}, 1, 1500},
    {"NoRetryWaitNamedExplicitly", {"--retry-wait=0"}, 1, 0},
    {"LongestRetryWait", {"--retry-wait=600000"}, 1, 600'000},
    {"BothWithAnAddress", {"--jobs=4", "http://h/a", "--retry-wait", "250"}, 4, 250},
    {"LastJobsWins", {"--jobs", "3", "--jobs=5"}, 5, 0},
    {"ShortJobsApart", {"-j", "8"}, 8, 0},
    {"ShortJobsJoined", {"-j8"}, 8, 0},
    {"ShortJobsAfterAFlag", {"-qj8"}, 8, 0},
};

class JobOptions : public testing::TestWithParam<JobOptionsCase> {};

TEST_P(JobOptions, Parse)
{
    const JobOptionsCase& c = GetParam();
    const CliOptions options = ParseOptions(c.args);
    // Makes sure that the options set up an ordinary run and do not choose another command.
    EXPECT_EQ(options.action, Action::Run);
    EXPECT_EQ(options.job.jobs, c.jobs);
    EXPECT_EQ(options.job.retryWait.count(), c.retryWaitMs);
}

INSTANTIATE_TEST_SUITE_P(Options, JobOptions, testing::ValuesIn(kJobOptions), CaseName());

// The argument is in seconds with up to three decimals, the expected value in whole milliseconds:
// "0.025" gives 25.
struct WaitCase {
    const char* name;
    std::vector<std::string> args;
    long long waitMs;
    bool random;
};

// "3600.000" is taken because its decimals add nothing to the limit, while kRejected has
// "3600.001". In the random rows --random-wait comes before --wait, so the check that the two go
// together has to wait until all arguments are read.
const WaitCase kWaits[] = {
    {"NoWaitByDefault", {}, 0, false},
    {"WholeSeconds", {"--wait", "2"}, 2000, false},
    {"HalfASecond", {"--wait=0.5"}, 500, false},
    {"Thousandths", {"--wait", "0.025"}, 25, false},
    {"LongestWait", {"--wait", "3600"}, 3'600'000, false},
    {"LongestWaitWithZeroDecimals", {"--wait", "3600.000"}, 3'600'000, false},
    {"ZeroNamedExplicitly", {"--wait", "0.0"}, 0, false},
    {"RandomWait", {"--random-wait", "--wait", "1.5"}, 1500, true},
    // Nothing to vary: the pages follow at once all the same.
    {"RandomWaitWithAZeroWait", {"--random-wait", "--wait", "0"}, 0, true},
};

class Waits : public testing::TestWithParam<WaitCase> {};

// The wait becomes one spacing of the page starts, shared by every job; none without a wait.
TEST_P(Waits, Parse)
{
    const WaitCase& c = GetParam();
    const CliOptions options = ParseOptions(c.args);
    EXPECT_EQ(options.wait.count(), c.waitMs);
    EXPECT_EQ(options.randomWait, c.random);
    // The spacing exists only for a wait above zero, so the row with --random-wait and a wait of 0
    // expects a null pointer as well.
    EXPECT_EQ(options.job.pageStarts != nullptr, c.waitMs > 0);
}

INSTANTIATE_TEST_SUITE_P(Options, Waits, testing::ValuesIn(kWaits), CaseName());

// why is the complete message, so rewording an error in the parser means changing its rows here
// too.
struct RejectedCase {
    const char* name;
    std::vector<std::string> args;
    const char* why;
};

// Run by RejectedArguments further down. An empty value and a missing one differ: "--format"
// followed by an empty argument is an unknown format '', while "--format=" needs a value. A short
// option is reported by its long name, so "-j" gives "--jobs needs a value". A line break in a
// value is shown as '?', which keeps the message on one line: "1\n2" appears as '1?2'.
const RejectedCase kRejected[] = {
    {"FormatWithoutValue", {"--format"}, "--format needs a value"},
    {"UnknownFormat", {"--format", "xml"}, "unknown format 'xml'"},
    {"EmptyFormat", {"--format", ""}, "unknown format ''"},
    {"NothingAfterEquals", {"--format="}, "--format needs a value"},
    {"FormatNamesAreExact", {"--format", "JSON"}, "unknown format 'JSON'"},
    {"UnknownLongOption", {"--bogus"}, "unknown option '--bogus'"},
    {"UnknownShortOption", {"-x"}, "unknown option '-x'"},
    {"ShortJobsWithoutValue", {"-j"}, "--jobs needs a value"},
    {"ShortJobsOutOfRange", {"-qj17"}, "--jobs takes a number from 1 to 16, got '17'"},
    {"FlagValueThatIsNoBoolean", {"--verbose=loud"}, "--verbose takes true or false, got 'loud'"},
    {"MistakeBeforeHelp", {"--bogus", "--help"}, "unknown option '--bogus'"},
    {"JobsWithoutValue", {"--jobs"}, "--jobs needs a value"},
    {"NoJobs", {"--jobs", "0"}, "--jobs takes a number from 1 to 16, got '0'"},
    {"TooManyJobs", {"--jobs=17"}, "--jobs takes a number from 1 to 16, got '17'"},
    {"NegativeJobs", {"--jobs=-1"}, "--jobs takes a number from 1 to 16, got '-1'"},
    {"JobsNotANumber", {"--jobs", "many"}, "--jobs takes a number from 1 to 16, got 'many'"},
    {"JobsWithTrailingText", {"--jobs", "4x"}, "--jobs takes a number from 1 to 16, got '4x'"},
    {"JobsWithSign", {"--jobs", "+4"}, "--jobs takes a number from 1 to 16, got '+4'"},
    {"EmptyJobs", {"--jobs", ""}, "--jobs takes a number from 1 to 16, got ''"},
    {"JobsBeyondAnyInteger",
     {"--jobs", "99999999999999999999"},
     "--jobs takes a number from 1 to 16, got '99999999999999999999'"},
    {"JobsNameMustEndBeforeEquals", {"--jobs8"}, "unknown option '--jobs8'"},
    {"WaitTooLong", {"--wait", "3600.001"}, "--wait takes seconds from 0 to 3600, with up to three decimals (0.5), got '3600.001'"},
    {"WaitNegative", {"--wait=-1"}, "--wait takes seconds from 0 to 3600, with up to three decimals (0.5), got '-1'"},
    {"WaitWithFourDecimals", {"--wait", "0.1234"}, "--wait takes seconds from 0 to 3600, with up to three decimals (0.5), got '0.1234'"},
    {"WaitWithoutWholeSeconds", {"--wait", ".5"}, "--wait takes seconds from 0 to 3600, with up to three decimals (0.5), got '.5'"},
    {"WaitEndingInAPoint", {"--wait", "1."}, "--wait takes seconds from 0 to 3600, with up to three decimals (0.5), got '1.'"},
    {"WaitWithExponent", {"--wait", "1e3"}, "--wait takes seconds from 0 to 3600, with up to three decimals (0.5), got '1e3'"},
    {"WaitWithUnit", {"--wait", "2s"}, "--wait takes seconds from 0 to 3600, with up to three decimals (0.5), got '2s'"},
    {"WaitWithLineBreak", {"--wait", "1\n2"}, "--wait takes seconds from 0 to 3600, with up to three decimals (0.5), got '1?2'"},
    {"EmptyWait", {"--wait", ""}, "--wait takes seconds from 0 to 3600, with up to three decimals (0.5), got ''"},
    {"Id3v2VersionTwo", {"-d", "d", "--id3v2-version", "2"}, "--id3v2-version takes 3 or 4, got '2'"},
    {"Id3v2VersionDotted", {"-d", "d", "--id3v2-version", "2.3"}, "--id3v2-version takes 3 or 4, got '2.3'"},
    {"Id3v2VersionWithoutDownload", {"--id3v2-version", "3"}, "--id3v2-version goes with --download"},
    {"Id3v2VersionWithoutEmbedding", {"-d", "d", "--id3v2-version", "3"}, "--id3v2-version goes with --embed-metadata"},
    {"RandomWaitWithoutWait", {"--random-wait"}, "--random-wait goes with --wait"},
    {"RetryWaitWithoutValue", {"--retry-wait"}, "--retry-wait needs a value"},
    {"RetryWaitTooLong", {"--retry-wait", "600001"}, "--retry-wait takes milliseconds from 0 to 600000, got '600001'"},
    {"NegativeRetryWait", {"--retry-wait=-5"}, "--retry-wait takes milliseconds from 0 to 600000, got '-5'"},
    {"RetryWaitWithUnit", {"--retry-wait", "5s"}, "--retry-wait takes milliseconds from 0 to 600000, got '5s'"},
    {"RetryWaitFraction", {"--retry-wait=0.5"}, "--retry-wait takes milliseconds from 0 to 600000, got '0.5'"},
    {"DownloadWithoutFolder", {"--download"}, "--download needs a value"},
    {"DownloadToNothing", {"--download", ""}, "--download needs a folder"},
    {"ForceWithoutDownload", {"--force"}, "--force goes with --download"},
    {"InputWithoutFile", {"--input"}, "--input needs a value"},
    {"InputOfNothing", {"--input", ""}, "--input needs a file, or - for standard input"},
    {"MaxFileSizeWithoutDownload", {"--max-filesize", "8M"}, "--max-filesize goes with --download"},
    {"MaxFileSizeWithoutValue", {"--download", "d", "--max-filesize"}, "--max-filesize needs a value"},
    {"MaxFileSizeOfAnUnknownUnit",
     {"--download", "d", "--max-filesize=8MB"},
     "--max-filesize takes a size in bytes, or with K, M, G or T (8M), got '8MB'"},
    {"MaxFileSizeOfNothing",
     {"--download", "d", "--max-filesize", "0"},
     "--max-filesize 0 would refuse every file: give a size larger than 0"},
    {"MaxFileSizeOfNothingInKibibytes",
     {"--download", "d", "--max-filesize=0K"},
     "--max-filesize 0 would refuse every file: give a size larger than 0"},
    {"LimitRateWithoutDownload", {"--limit-rate", "500K"}, "--limit-rate goes with --download"},
    {"EmbedMetadataWithoutDownload", {"--embed-metadata", "-f", "json"}, "--embed-metadata goes with --download"},
    {"LimitRateWithoutValue", {"--download", "d", "--limit-rate"}, "--limit-rate needs a value"},
    {"LimitRateWithTheTimeUnit",
     {"--download", "d", "--limit-rate=500K/s"},
     "--limit-rate takes bytes a second, or with K, M, G or T (500K), got '500K/s'"},
    {"LimitRateOfNothing",
     {"--download", "d", "--limit-rate", "0"},
     "--limit-rate takes bytes a second, or with K, M, G or T (500K), got '0'"},
    {"ArchiveWithoutDownload", {"--download-archive", "a.txt"}, "--download-archive goes with --download"},
    {"ArchiveWithoutValue", {"--download", "d", "--download-archive"}, "--download-archive needs a value"},
    {"ArchiveOfNothing", {"--download", "d", "--download-archive", ""}, "--download-archive needs a file"},
    // "--name=" is the option without its value: the next argument is not taken for it.
    {"DownloadEqualsNothingBeforeAnAddress", {"--download=", "http://h/a"}, "--download needs a value"},
    {"FormatEqualsNothingBeforeAnAddress", {"--format=", "http://h/a"}, "--format needs a value"},
    {"InputEqualsNothingBeforeAFile", {"--input=", "list.txt"}, "--input needs a value"},
    {"JobsEqualsNothingBeforeAnOption", {"--jobs=", "-q"}, "--jobs needs a value"},
    {"ArchiveEqualsNothingBeforeTheFolder",
     {"--download-archive=", "--download", "d"},
     "--download-archive needs a value"},
    {"EqualsNothingBeforeHelp", {"--max-filesize=", "--help"}, "--max-filesize needs a value"},
    {"PlaylistWithoutDownload", {"--write-playlist", "--format", "m3u"}, "--write-playlist goes with --download"},
    // A flag given "=" and nothing is no value, not true.
    {"QuietEqualsNothing", {"--quiet="}, "--quiet takes true or false, got ''"},
    {"FlagEqualsNothingBeforeAnAddress", {"--download", "d", "--force=", "http://h/a"},
     "--force takes true or false, got ''"},
    // --help and --version ask for themselves whatever follows: a value there is a mistake.
    {"HelpFalse", {"--help=false"}, "--help takes no value"},
    {"HelpTrue", {"http://h/a", "--help=true"}, "--help takes no value"},
    {"VersionFalse", {"--version=false", "-q"}, "--version takes no value"},
    {"VersionEqualsNothing", {"--version="}, "--version takes no value"},
    {"PlaylistFlagWithAValue",
     {"--download", "d", "--write-playlist=often"},
     "--write-playlist takes true or false, got 'often'"},
};

// --download takes the folder as given, and --force only with it.
TEST(DownloadOptions, TakeTheFolderAsGiven)
{
    // Without the option the folder is unset, which differs from an empty one: an empty folder is
    // refused.
    EXPECT_FALSE(ParseOptions({}).downloadFolder);
    const CliOptions options = ParseOptions({"--download", "专辑/城市的回声", "--force", "http://h/a"});
    // Fatal, because the next line dereferences the optional.
    ASSERT_TRUE(options.downloadFolder);
    EXPECT_EQ(options.downloadFolder->string(), "专辑/城市的回声");
    EXPECT_TRUE(options.force);
    // Joined by "=", a folder that begins with a dash is taken as the value and not read as short
    // options.
    EXPECT_EQ(ParseOptions({"--download=-dir"}).downloadFolder->string(), "-dir");
    EXPECT_FALSE(ParseOptions({"--download", "d"}).force);
}

// The saving's limits: the largest file, and names every file system takes; and the tags.
TEST(DownloadOptions, TakeTheLimitAndTheNameForm)
{
    // Holds the defaults that go with a bare --download, for comparison with the runs that set
    // something.
    const CliOptions plain = ParseOptions({"--download", "d"});
    // No value means no limit. Zero cannot stand for that, since --max-filesize 0 is refused.
    EXPECT_EQ(plain.maxFileBytes, std::nullopt);
    EXPECT_FALSE(plain.portableNames);
    const CliOptions limited = ParseOptions({"--download", "d", "--max-filesize", "8M", "--portable-names"});
    // M is a power of 1024, so 8M is 8 * 1048576 = 8388608 bytes. The next size has no letter and
    // counts plain bytes.
    EXPECT_EQ(limited.maxFileBytes, 8u << 20);
    EXPECT_TRUE(limited.portableNames);
    EXPECT_EQ(ParseOptions({"--download=d", "--max-filesize=3336"}).maxFileBytes, 3336u);
    // Unlike --max-filesize and --embed-metadata, --portable-names is accepted without --download.
    EXPECT_TRUE(ParseOptions({"--portable-names", "--format", "aria2"}).portableNames);
    EXPECT_FALSE(plain.embedMetadata);
    EXPECT_TRUE(ParseOptions({"--embed-metadata", "--download", "d"}).embedMetadata);
}

// The archive's file as given, and the playlist beside the files, both only with --download.
TEST(DownloadOptions, TakeTheArchiveAndThePlaylist)
{
    const CliOptions plain = ParseOptions({"--download", "d"});
    EXPECT_EQ(plain.downloadArchive, std::nullopt);
    EXPECT_FALSE(plain.writePlaylist);
    // The archive comes before -d on purpose: the need for --download is judged on the whole
    // command line, not at the point where the option is read.
    const CliOptions both = ParseOptions({"--download-archive", "存档/已保存.txt", "--write-playlist", "-d", "d"});
    // Built by PathOfUtf8 because on Windows a path made from a narrow string goes through the
    // system's code page, which need not be UTF-8.
    EXPECT_EQ(both.downloadArchive, text::PathOfUtf8("存档/已保存.txt"));
    EXPECT_TRUE(both.writePlaylist);
    EXPECT_EQ(ParseOptions({"--download=d", "--download-archive=-a"}).downloadArchive, std::filesystem::path("-a"));
}

// -v and --verbose alike; after "--" a "-v" is an address.
TEST(VerboseOption, ShortAndLongAlike)
{
    EXPECT_FALSE(ParseOptions({}).verbose);
    EXPECT_TRUE(ParseOptions({"-v"}).verbose);
    // Parsing does not treat --quiet as taking --verbose back; the two may be given together.
    EXPECT_TRUE(ParseOptions({"http://h/a", "--verbose", "--quiet"}).verbose);
    const CliOptions address = ParseOptions({"--", "-v"});
    EXPECT_FALSE(address.verbose);
    EXPECT_EQ(address.sources, std::vector<AddressSource>{Typed("-v")});
}

// "--name=" after "--" is an address; an empty flag value is no value taken from the next argument.
TEST(Options, EqualsNothingAfterTheOptionsIsAnAddress)
{
    // The same text is an error before "--", where --download= lacks its value. After it, nothing
    // is read as an option.
    EXPECT_EQ(ParseOptions({"--", "--download="}).sources, std::vector<AddressSource>{Typed("--download=")});
    // The faulty argument is never reached, because --help stops the reading. The other way round,
    // kRejected expects an error.
    EXPECT_EQ(ParseOptions({"--help", "--download="}).action, Action::Help);
}

// The size letters the help names are the ones the parser takes, for both options.
TEST(DownloadOptions, SizeLettersAreTheHelpsLetters)
{
    // Ties the help's wording to the parser's behavior, so that a letter added to or dropped from
    // one alone fails here.
    const std::string usage = UsageText();
    for (const char* option : {"--max-filesize", "--limit-rate"}) {
        // The six spaces are the indent of an option that has no short form, so the search finds
        // the option's own entry and not a mention of it in another's text.
        const std::string help = usage.substr(usage.find(std::string("      ") + option));
        // The text is cut at the next entry with that indent. Otherwise the letters in a later
        // option's help could satisfy the check for this one.
        EXPECT_NE(help.substr(0, help.find("\n      -")).find("K, M, G, T:"), std::string::npos) << option;
        // Each letter comes with the power of two it stands for. The lower-case "t" shows that a
        // small letter is taken too.
        for (const auto& [letter, shift] : {std::pair{"K", 10}, {"M", 20}, {"G", 30}, {"t", 40}}) {
            // Joined as one argument, for example "--limit-rate=3K", which must give 3 << 10 =
            // 3072.
            const CliOptions options = ParseOptions({"-d", "d", std::string(option) + "=3" + letter});
            // The two options fill different fields, so the one to compare is chosen by name. 3ULL
            // keeps the shift by 40 in 64 bits, as the result would not fit in 32.
            EXPECT_EQ(std::string(option) == "--limit-rate" ? options.limitRate : options.maxFileBytes,
                      3ULL << shift)
                << option << letter;
        }
    }
}

// --limit-rate in bytes a second, or in powers of 1024 with K or M.
TEST(DownloadOptions, TakeTheRateLimit)
{
    // No value means an unlimited rate. Zero is refused here as well, though with the option's
    // general message.
    EXPECT_EQ(ParseOptions({"--download", "d"}).limitRate, std::nullopt);
    // 500 * 1024 = 512000, not 500000.
    EXPECT_EQ(ParseOptions({"--download", "d", "--limit-rate", "500K"}).limitRate, 500u << 10);
    EXPECT_EQ(ParseOptions({"--limit-rate=2M", "--download=d"}).limitRate, 2u << 20);
    EXPECT_EQ(ParseOptions({"--download", "d", "--limit-rate", "300000"}).limitRate, 300000u);
}

class RejectedArguments : public testing::TestWithParam<RejectedCase> {};

TEST_P(RejectedArguments, ThrowUsageError)
{
    const RejectedCase& c = GetParam();
    try {
        // The result is dropped, since only the exception matters. A row that is accepted goes on
        // to the failure below.
        ParseOptions(c.args);
        ADD_FAILURE() << "accepted";
    } catch (const UsageError& error) {
        // Compares the characters; EXPECT_EQ on two C strings would compare their addresses.
        EXPECT_STREQ(error.what(), c.why);
    }
}

INSTANTIATE_TEST_SUITE_P(Options, RejectedArguments, testing::ValuesIn(kRejected), CaseName());

// What a caller of the command would see: the exit status, and standard output apart from standard
// error, so that a test can also show that a stream stayed empty.
struct CliRun {
    int status;
    std::string out;
    std::string err;
};

// In the process, as the command runs, but without the config file of whoever runs the tests.
CliRun RunWith(std::vector<std::string> args)
{
    // It has to come first. --help ends the reading of arguments, and after "--" it would be taken
    // for an address.
    args.insert(args.begin(), "--no-config");
    // Empty, so a command that read standard input would meet its end at once instead of waiting
    // for the terminal.
    std::istringstream in;
    std::ostringstream out;
    std::ostringstream err;
    const int status = RunCli(args, in, out, err, true);
    return {status, out.str(), err.str()};
}

// Help that was asked for is the command's result: it goes to standard output with status 0, so it
// can be piped. A mistake goes to standard error with status 2.
TEST(Cli, HelpPrintsUsageOnStandardOutput)
{
    const CliRun run = RunWith({"--help"});
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.out, UsageText());
    EXPECT_EQ(run.err, "");
}

TEST(Cli, VersionComesFromTheBuild)
{
    const CliRun run = RunWith({"--version"});
    EXPECT_EQ(run.status, 0);
    // Built from the same macro the build sets, so a new version number needs no change here. The
    // leading std::string makes each + a string concatenation.
    EXPECT_EQ(run.out, std::string("sorvane-cli ") + SORVANE_VERSION + "\n");
}

TEST(Cli, UsageErrorGoesToStandardErrorWithTheUsage)
{
    const CliRun run = RunWith({"--format", "xml"});
    EXPECT_EQ(run.status, 2);
    // Nothing may reach standard output on a mistake, or a program reading the links would take
    // the message for data.
    EXPECT_EQ(run.out, "");
    // The message is followed by a single line that points to --help; the full usage text is not
    // printed.
    EXPECT_EQ(run.err, "sorvane-cli: unknown format 'xml'\nTry 'sorvane-cli --help' for more information.\n");
}

// A bad value takes the same way out as an unknown name: the message ParseOptions throws, behind
// the program's name, and status 2.
TEST(Cli, JobsOutOfRangeIsAUsageError)
{
    const CliRun run = RunWith({"--jobs", "17"});
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err, "sorvane-cli: --jobs takes a number from 1 to 16, got '17'\n"
                       "Try 'sorvane-cli --help' for more information.\n");
}

// An archive that cannot be read ends the command before any request, as an --input file does;
// a missing one is an empty archive.
TEST(Cli, UnreadableArchiveIsAUsageError)
{
    const std::string folder = std::filesystem::temp_directory_path().string();
    // The temporary folder serves as both the download folder and the archive, so the archive is
    // surely something that exists but is no file.
    const CliRun directory = RunWith({"--download", folder, "--download-archive", folder, "http://127.0.0.1:9/a"});
    EXPECT_EQ(directory.status, 2);
    EXPECT_EQ(directory.err, "sorvane-cli: cannot read '" + folder + "': Is a directory\n" + TryHelp());
    // Placed after the directory check so that it runs on every system. What follows relies on
    // /dev/zero and is left out where there is none.
    if (!HasPosixFiles())
        GTEST_SKIP() << "no /dev/zero here";
    // /dev/zero opens without error and never ends, so it must be refused for what it is; reading
    // it to the end would never finish.
    const CliRun device = RunWith({"--download", folder, "--download-archive", "/dev/zero", "http://127.0.0.1:9/a"});
    EXPECT_EQ(device.status, 2);
    EXPECT_EQ(device.err, "sorvane-cli: cannot read '/dev/zero': not a regular file\n" + TryHelp());
    // A missing file counts as an empty archive, but here its folder is missing too. That is
    // reported, since the archive could not be written there later either.
    const std::string typo = folder + "/no-such-folder-here/archive.txt";
    const CliRun missing = RunWith({"--download", folder, "--download-archive", typo, "http://127.0.0.1:9/a"});
    EXPECT_EQ(missing.status, 2);
    EXPECT_EQ(missing.err, "sorvane-cli: cannot read '" + typo + "': No such file or directory\n" + TryHelp());
}

TEST(Cli, UsageNamesTheDefaultAlbum)
{
    // Adjacent literals join, so the address follows the service base set by the build. The line
    // break after it in the search shows that the address ends its line.
    const std::string address = SORVANE_SERVICE_BASE_URL "/music/album?id=B65d782a644a84a7e";
    EXPECT_NE(UsageText().find("ADDRESS defaults to the album\n  " + address + "\n"), std::string::npos);
}

// The help names the config file where this system's programs keep theirs.
TEST(Cli, UsageNamesThisSystemsConfigFile)
{
#ifdef _WIN32
    // The branch is chosen when the tests are compiled, so each system checks only its own
    // wording.
    const std::string place = "the config file %APPDATA%\\sorvane\\config,";
#else
    const std::string place = "the config file $XDG_CONFIG_HOME/sorvane/config (";
#endif
    // On failure the whole help is printed, which shows what stands there in place of the expected
    // text.
    EXPECT_NE(UsageText().find(place), std::string::npos) << UsageText();
}

// Goes through the help line by line, then looks for options that have a short form, written as
// the pair "-f, --format".
TEST(Cli, UsageFitsEightyColumnsAndNamesEveryShortForm)
{
    const std::string usage = UsageText();
    std::size_t start = 0;
    while (start < usage.size()) {
        const std::size_t end = usage.find('\n', start);
        // The width is counted after decoding to UTF-16. Counting bytes would take a Chinese
        // character for three columns' worth and fail lines that are short enough.
        EXPECT_LE(text::FromUtf8(usage.substr(start, end - start)).size(), 80u) << usage.substr(start, end - start);
        start = end + 1;
    }
    for (const char* pair :
         {"-h, --help", "-V, --version", "-f, --format", "-j, --jobs", "-q, --quiet", "-d, --download", "-i, --input"})
        EXPECT_NE(usage.find(pair), std::string::npos) << pair;
}

}  // namespace
