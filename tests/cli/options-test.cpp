#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "cli/Cli.h"
#include "cli/Options.h"
#include "extract/DefaultAlbum.h"
#include "sorvane/Settings.h"
#include "tests/support/CaseName.h"

namespace {

using Action = CliOptions::Action;

struct AcceptedCase {
    const char* name;
    std::vector<std::string> args;
    Action action;
    OutputFormat format;
    bool quiet;
    std::u16string address;
};

const std::u16string kDefault(kDefaultAlbumAddress);

const AcceptedCase kAccepted[] = {
    {"NoArguments", {}, Action::Run, OutputFormat::Report, false, kDefault},
    {"FormatAsNextArgument", {"--format", "json"}, Action::Run, OutputFormat::Json, false, kDefault},
    {"FormatWithEquals", {"--format=links"}, Action::Run, OutputFormat::Links, false, kDefault},
    {"ReportNamedExplicitly", {"--format", "report"}, Action::Run, OutputFormat::Report, false, kDefault},
    {"LastFormatWins", {"--format", "json", "--format=aria2"}, Action::Run, OutputFormat::Aria2, false, kDefault},
    {"AllTogether",
     {"--format", "aria2", "--quiet", "http://h/a?id=1"},
     Action::Run,
     OutputFormat::Aria2,
     true,
     u"http://h/a?id=1"},
    {"OptionsAfterAddress", {"http://h/a", "--quiet"}, Action::Run, OutputFormat::Report, true, u"http://h/a"},
    {"AddressAfterDoubleDash", {"--", "-not-an-option"}, Action::Run, OutputFormat::Report, false, u"-not-an-option"},
    {"LoneDashIsAnAddress", {"-"}, Action::Run, OutputFormat::Report, false, u"-"},
    {"AddressKeptAsTyped", {" http://h/a \n"}, Action::Run, OutputFormat::Report, false, u" http://h/a \n"},
    {"Utf8AddressDecoded", {"http://h/专辑"}, Action::Run, OutputFormat::Report, false, u"http://h/专辑"},
    {"EmptyAddress", {""}, Action::Run, OutputFormat::Report, false, u""},
    {"HelpWinsOverLaterMistakes", {"--help", "--bogus"}, Action::Help, OutputFormat::Report, false, u""},
    {"Version", {"--quiet", "--version"}, Action::Version, OutputFormat::Report, true, u""},
};

class AcceptedArguments : public testing::TestWithParam<AcceptedCase> {};

TEST_P(AcceptedArguments, Parse)
{
    const AcceptedCase& c = GetParam();
    const CliOptions options = ParseOptions(c.args);
    EXPECT_EQ(options.action, c.action);
    EXPECT_EQ(options.format, c.format);
    EXPECT_EQ(options.quiet, c.quiet);
    EXPECT_EQ(options.address, c.address);
}

INSTANTIATE_TEST_SUITE_P(Options, AcceptedArguments, testing::ValuesIn(kAccepted), CaseName());

struct RejectedCase {
    const char* name;
    std::vector<std::string> args;
    const char* why;
};

const RejectedCase kRejected[] = {
    {"FormatWithoutValue", {"--format"}, "--format needs a value"},
    {"UnknownFormat", {"--format", "xml"}, "unknown format 'xml'"},
    {"EmptyFormat", {"--format="}, "unknown format ''"},
    {"FormatNamesAreExact", {"--format", "JSON"}, "unknown format 'JSON'"},
    {"UnknownLongOption", {"--bogus"}, "unknown option '--bogus'"},
    {"NoShortOptions", {"-q"}, "unknown option '-q'"},
    {"TwoAddresses", {"http://h/a", "http://h/b"}, "one address at most, got 2"},
    {"MistakeBeforeHelp", {"--bogus", "--help"}, "unknown option '--bogus'"},
};

class RejectedArguments : public testing::TestWithParam<RejectedCase> {};

TEST_P(RejectedArguments, ThrowUsageError)
{
    const RejectedCase& c = GetParam();
    try {
        ParseOptions(c.args);
        ADD_FAILURE() << "accepted";
    } catch (const UsageError& error) {
        EXPECT_STREQ(error.what(), c.why);
    }
}

INSTANTIATE_TEST_SUITE_P(Options, RejectedArguments, testing::ValuesIn(kRejected), CaseName());

struct CliRun {
    int status;
    std::string out;
    std::string err;
};

CliRun RunWith(const std::vector<std::string>& args)
{
    std::ostringstream out;
    std::ostringstream err;
    const int status = RunCli(args, out, err, true);
    return {status, out.str(), err.str()};
}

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
    EXPECT_EQ(run.out, std::string("sorvane-cli ") + SORVANE_VERSION + "\n");
}

TEST(Cli, UsageErrorGoesToStandardErrorWithTheUsage)
{
    const CliRun run = RunWith({"--format", "xml"});
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err, "sorvane-cli: unknown format 'xml'\n" + UsageText());
}

TEST(Cli, UsageNamesTheDefaultAlbum)
{
    const std::string address = SORVANE_SERVICE_BASE_URL "/music/album?id=B65d782a644a84a7e";
    EXPECT_NE(UsageText().find("ADDRESS defaults to " + address + "\n"), std::string::npos);
}

}  // namespace
