// The config file: where it is looked for, how its lines read, and how its settings meet the
// command line.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "cli/Cli.h"
#include "cli/ConfigFile.h"
#include "cli/Options.h"
#include "tests/support/CaseName.h"
#include "tests/support/ProcessVariable.h"
#include "tests/support/TempPath.h"
#include "tests/support/ThisSystem.h"

using namespace cli;

namespace {

namespace fs = std::filesystem;

// DefaultConfigPath takes the value of XDG_CONFIG_HOME first and the home folder second, either of
// them null when unset. The .config part belongs to the home fallback alone.
TEST(ConfigPath, FollowsXdgConfigHomeElseHome)
{
    EXPECT_EQ(DefaultConfigPath("/x/conf", "/home/u"), fs::path("/x/conf/sorvane/config"));
    // An empty variable counts as unset. Joined as it stands it would give sorvane/config, a path
    // relative to whatever folder the command runs in.
    EXPECT_EQ(DefaultConfigPath("", "/home/u"), fs::path("/home/u/.config/sorvane/config"));
    EXPECT_EQ(DefaultConfigPath(nullptr, "/home/u"), fs::path("/home/u/.config/sorvane/config"));
    // With neither folder known there is no default file at all, so callers must handle an empty
    // optional.
    EXPECT_EQ(DefaultConfigPath(nullptr, nullptr), std::nullopt);
}

TEST(ConfigText, ReadsOneSettingALine)
{
    const std::string text = "# my settings\n"
                             "jobs = 8\n"
                             "\n"
                             "  retry-wait=2000  \r\n"
                             "download = ~/Music/albums\n"
                             "quiet\n"
                             "format = links # a comment after a blank";
    // A setting holds the file's name, its line, the option's name without dashes and the value as
    // text. File and line travel with it so that ParseOptions can name them when it refuses the
    // value.
    const std::vector<ConfigSetting> expected{
        {"f", 2, "jobs", "8"},
        {"f", 4, "retry-wait", "2000"},
        {"f", 5, "download", "/home/u/Music/albums"},
        {"f", 6, "quiet", "true"},
        {"f", 7, "format", "links"},
    };
    EXPECT_EQ(ParseConfig(text, "f", "/home/u"), expected);
}

struct LineCase {
    const char* name;
    std::string text;
    ConfigSetting setting;  // the one setting the text gives
};

// A '#' opens a comment at the start of a line or after a space or tab; elsewhere it belongs to
// the value. Quotes are dropped when the same kind opens and closes the whole value, once the
// comment is off. In 'a #1' # mine the first '#' is shielded by the quotes and the second starts
// the comment, which leaves a #1; "a" b does not end in a quote, so nothing is dropped. The tilde
// is replaced after the quotes go, so a quoted ~/ still means home, unlike in a shell.
const LineCase kLines[] = {
    {"ByteOrderMarkAtTheStart", "\xEF\xBB\xBFjobs = 8\n", {"f", 1, "jobs", "8"}},
    {"CommentAfterTheValue", "jobs = 8 # eight at once\n", {"f", 1, "jobs", "8"}},
    {"CommentAfterATab", "jobs = 8\t#eight", {"f", 1, "jobs", "8"}},
    {"CommentAfterANameAlone", "\n  # indented comment\nquiet # please\n", {"f", 3, "quiet", "true"}},
    {"HashWithoutABlankStaysInTheValue", "input = http://h/a?id=B1#part", {"f", 1, "input", "http://h/a?id=B1#part"}},
    {"HashRightAfterTheEqualsSign", "format =#x", {"f", 1, "format", "#x"}},
    {"EqualsSignInACommentIsNoValue", "quiet # a = b", {"f", 1, "quiet", "true"}},
    {"DoubleQuotesDroppedAndBlanksKept", "download = \"~/My Music \"", {"f", 1, "download", "/home/u/My Music "}},
    {"SingleQuotesKeepAHashAfterABlank", "download = 'a #1' # mine", {"f", 1, "download", "a #1"}},
    {"EmptyQuotes", "download-archive = \"\"", {"f", 1, "download-archive", ""}},
    {"QuoteWithoutItsPairKept", "format = \"links", {"f", 1, "format", "\"links"}},
    {"QuotesOfTwoKindsKept", "format = \"links'", {"f", 1, "format", "\"links'"}},
    {"QuotesInsideTheValueKept", "download = a\"b\"", {"f", 1, "download", "a\"b\""}},
    {"TextAfterTheClosingQuoteKeepsThemAll", "download = \"a\" b", {"f", 1, "download", "\"a\" b"}},
};

class ConfigLines : public testing::TestWithParam<LineCase> {};

TEST_P(ConfigLines, ReadAsAUserMeantThem)
{
    // The whole list is compared, so a comment line or byte order mark taken for a second setting
    // fails the case too.
    const std::vector<ConfigSetting> expected{GetParam().setting};
    EXPECT_EQ(ParseConfig(GetParam().text, "f", "/home/u"), expected);
}

INSTANTIATE_TEST_SUITE_P(Config, ConfigLines, testing::ValuesIn(kLines), CaseName());

struct HomeCase {
    const char* name;
    std::string value;
    std::string posix;  // what it stands for on Linux
    std::string windows;  // and on Windows, where "\" parts a path as "/" does
};

const HomeCase kHomes[] = {
    {"TildeAlone", "~", "/home/u", "/home/u"},
    {"TildeSlash", "~/Music", "/home/u/Music", "/home/u/Music"},
    {"TildeBackslash", "~\\音乐", "~\\音乐", "/home/u\\音乐"},
    {"TildeBackslashAlone", "~\\", "~\\", "/home/u\\"},
    {"TildeOfAnotherUserKept", "~bob/Music", "~bob/Music", "~bob/Music"},
    {"TildeInsideKept", "a~/b", "a~/b", "a~/b"},
};

class ConfigHome : public testing::TestWithParam<HomeCase> {};

TEST_P(ConfigHome, StartsAtHomeAsThisSystemPartsPaths)
{
    const std::vector<ConfigSetting> expected{
        {"f", 1, "download", HasPosixFiles() ? GetParam().posix : GetParam().windows}};
    EXPECT_EQ(ParseConfig("download = " + GetParam().value, "f", "/home/u"), expected);
}

INSTANTIATE_TEST_SUITE_P(Config, ConfigHome, testing::ValuesIn(kHomes), CaseName());

// What follows a NUL would never reach the option: the line is refused, wherever the NUL stands.
TEST(ConfigText, NulByteNamesItsLine)
{
    using namespace std::string_literals;
    // The s suffix keeps the full length. As a plain literal "jobs = 2\0 3" would end at the NUL
    // and arrive as a valid line. The third line has its NUL inside a comment, so the check must
    // come before comments are cut off.
    for (const std::string& line : {"jobs = 2\0 3"s, "\0quiet"s, "quiet # \0"s}) {
        try {
            ParseConfig("retry-wait = 10\n" + line + "\n", "/etc/c", "/home/u");
            ADD_FAILURE() << "accepted";
        } catch (const UsageError& error) {
            EXPECT_STREQ(error.what(), "/etc/c:2: the line holds a NUL byte, which no setting takes");
        }
    }
}

TEST(ConfigText, LineWithoutANameNamesItsLine)
{
    try {
        // The good first line makes the expected number 2, which shows that the message names the
        // line at fault and not the start of the file.
        ParseConfig("jobs = 2\n= 8\n", "/etc/c", "/home/u");
        ADD_FAILURE() << "accepted";
    } catch (const UsageError& error) {
        EXPECT_STREQ(error.what(), "/etc/c:2: a setting needs a name before '='");
    }
}

struct SettingsCase {
    const char* name;
    std::vector<ConfigSetting> settings;
    std::vector<std::string> args;
    int jobs;
    bool quiet;
    std::string folder;  // "" for none
    // The default lets the cases that do not concern metadata leave this field out.
    bool embedMetadata = false;
};

// Where a case sets no jobs, the expected 1 is the option's default. In CommandLineWins both sides
// give jobs and a folder, and the 8 and /music of the file yield to 2 and /tmp/x.
const SettingsCase kSettings[] = {
    {"SettingsAlone", {{"c", 1, "jobs", "8"}, {"c", 2, "quiet", "true"}}, {}, 8, true, ""},
    {"CommandLineWins",
     {{"c", 1, "jobs", "8"}, {"c", 2, "download", "/music"}},
     {"-j", "2", "-d", "/tmp/x"},
     2,
     false,
     "/tmp/x"},
    {"FlagSetFalse", {{"c", 1, "quiet", "false"}}, {}, 1, false, ""},
    {"ForceWithTheFolderOnTheCommandLine", {{"c", 1, "force", "true"}}, {"--download", "/d"}, 1, false, "/d"},
    {"EmbedMetadata",
     {{"c", 1, "embed-metadata", "true"}, {"c", 2, "download", "/music"}},
     {},
     1,
     false,
     "/music",
     true},
};

class Settings : public testing::TestWithParam<SettingsCase> {};

// The archive and the playlist are settings like the others, with a folder from the command line.
TEST(ConfigSettings, SetTheArchiveAndThePlaylist)
{
    // The text goes through ParseConfig because that is where ~ becomes the home folder and a bare
    // name becomes "true"; ParseOptions gets the finished values.
    const std::vector<ConfigSetting> settings =
        ParseConfig("download-archive = ~/Music/archive.txt\nwrite-playlist\n", "c", "/home/u");
    // The folder has to be given here: without one, settings that serve saving are passed over and
    // both expectations below would fail.
    const CliOptions options = ParseOptions({"--download", "/d"}, settings);
    EXPECT_EQ(options.downloadArchive, std::filesystem::path("/home/u/Music/archive.txt"));
    EXPECT_TRUE(options.writePlaylist);
    EXPECT_EQ(ParseOptions({"--download", "/d", "--download-archive", "/other"}, settings).downloadArchive,
              std::filesystem::path("/other"));
    EXPECT_FALSE(
        ParseOptions({"--download", "/d"}, ParseConfig("write-playlist = false\n", "c", "/home/u")).writePlaylist);
}

TEST_P(Settings, MeetTheCommandLine)
{
    const SettingsCase& c = GetParam();
    const CliOptions options = ParseOptions(c.args, c.settings);
    EXPECT_EQ(options.job.jobs, c.jobs);
    EXPECT_EQ(options.quiet, c.quiet);
    // No folder is compared as "", which is how the cases write it.
    EXPECT_EQ(options.downloadFolder.value_or("").string(), c.folder);
    EXPECT_EQ(options.embedMetadata, c.embedMetadata);
}

INSTANTIATE_TEST_SUITE_P(Config, Settings, testing::ValuesIn(kSettings), CaseName());

// A config that sets up saving serves the runs that save: a run without --download lists links as
// ever, with none of those settings in force, while the command line's own still need --download.
TEST(ConfigSettings, ForSavingPassARunThatSavesNothingBy)
{
    const std::vector<ConfigSetting> saving = {
        {"c", 1, "embed-metadata", "true"}, {"c", 2, "limit-rate", "1M"},         {"c", 3, "max-filesize", "8M"},
        {"c", 4, "download-archive", "/a"}, {"c", 5, "write-playlist", "true"}, {"c", 6, "force", "true"},
    };
    const CliOptions listing = ParseOptions({"-f", "links"}, saving);
    EXPECT_FALSE(listing.downloadFolder);
    EXPECT_FALSE(listing.embedMetadata || listing.writePlaylist || listing.force);
    EXPECT_FALSE(listing.limitRate || listing.maxFileBytes || listing.downloadArchive);
    const CliOptions saved = ParseOptions({"-d", "/music"}, saving);
    EXPECT_TRUE(saved.embedMetadata && saved.writePlaylist && saved.force);
    // The M suffix is binary: 1M is 1 << 20, or 1048576 bytes, not a million.
    EXPECT_EQ(saved.limitRate, 1u << 20);
    try {
        // The config sets force as well, but that does not excuse the option on the command line:
        // the setting is dropped in silence, while the argument is refused for want of a folder.
        ParseOptions({"--force"}, saving);
        ADD_FAILURE() << "accepted";
    } catch (const UsageError& error) {
        EXPECT_STREQ(error.what(), "--force goes with --download");
    }
}

struct ProxySettingCase {
    const char* name;
    const char* config;
    std::vector<std::string> args;
    std::optional<std::string> proxy;  // "": none; nothing: the environment's
};

// Three states must stay apart: an address, an empty string that turns the proxy off, and no
// value, which leaves the choice to the environment. In "proxy = # none for this machine" the '#'
// follows a blank, so the comment goes and the value is empty. An empty --proxy still counts as
// given, so whether it overrides the file must be decided by its presence, not by its text.
const ProxySettingCase kProxySettings[] = {
    {"EmptyQuotesMeanNone", "proxy = \"\"\n", {}, ""},
    {"NothingAfterTheEqualsMeansNone", "proxy =\n", {}, ""},
    {"NothingBeforeAComment", "proxy = # none for this machine\n", {}, ""},
    {"AProxy", "proxy = http://127.0.0.1:3128\n", {}, "http://127.0.0.1:3128"},
    {"CommandLineProxyWinsOverNone", "proxy = \"\"\n", {"--proxy", "socks5h://127.0.0.1:1080"}, "socks5h://127.0.0.1:1080"},
    {"CommandLineNoneWinsOverAProxy", "proxy = http://127.0.0.1:3128\n", {"--proxy", ""}, ""},
    {"NoSetting", "jobs = 2\n", {}, std::nullopt},
};

class ProxySettings : public testing::TestWithParam<ProxySettingCase> {};

// A config file says "no proxy" as the command line's --proxy "" does, with an empty value.
TEST_P(ProxySettings, MeanWhatTheCommandLineMeans)
{
    const ProxySettingCase& c = GetParam();
    // Parsing and merging are run together, since an empty value has to survive both; for
    // retry-wait or input the same empty value is an error.
    EXPECT_EQ(ParseOptions(c.args, ParseConfig(c.config, "c", "/home/u")).proxy, c.proxy);
}

INSTANTIATE_TEST_SUITE_P(Config, ProxySettings, testing::ValuesIn(kProxySettings), CaseName());

struct BadSettingCase {
    const char* name;
    ConfigSetting setting;
    const char* why;
};

// The settings are built by hand, so these refusals come from ParseOptions and not from reading
// the text. A name must be an option's long name: j is refused, and so is config, because the file
// is chosen from the arguments before any setting is read. A bare quiet reads as "true", but a
// flag with an empty value is neither true nor false.
const BadSettingCase kBadSettings[] = {
    {"UnknownName", {"/c", 3, "colour", "red"}, "/c:3: unknown setting 'colour'"},
    {"ShortName", {"/c", 1, "j", "8"}, "/c:1: unknown setting 'j'"},
    {"CommandLineOnly", {"/c", 1, "config", "/other"}, "/c:1: unknown setting 'config'"},
    {"ValueOutOfRange", {"/c", 2, "jobs", "99"}, "/c:2: --jobs takes a number from 1 to 16, got '99'"},
    {"UnknownFormat", {"/c", 4, "format", "xml"}, "/c:4: unknown format 'xml'"},
    {"FlagThatIsNoBoolean", {"/c", 5, "quiet", "often"}, "/c:5: --quiet takes true or false, got 'often'"},
    {"EmptyValue", {"/c", 6, "retry-wait", ""}, "/c:6: --retry-wait needs a value"},
    {"ArchiveOfNothing", {"/c", 7, "download-archive", ""}, "/c:7: --download-archive needs a value"},
    {"EmbedMetadataThatIsNoBoolean",
     {"/c", 7, "embed-metadata", "always"},
     "/c:7: --embed-metadata takes true or false, got 'always'"},
    {"InputOfNoAddress", {"/c", 8, "input", ""}, "/c:8: --input needs a value"},
    {"FlagOfNothing", {"/c", 9, "quiet", ""}, "/c:9: --quiet takes true or false, got ''"},
};

class BadSettings : public testing::TestWithParam<BadSettingCase> {};

TEST_P(BadSettings, AreUsageErrorsNamingTheFileAndLine)
{
    try {
        ParseOptions({}, {GetParam().setting});
        ADD_FAILURE() << "accepted";
    } catch (const UsageError& error) {
        // Only the start is compared, so a message may go on with more help after it.
        EXPECT_TRUE(std::string(error.what()).starts_with(GetParam().why)) << error.what();
    }
}

INSTANTIATE_TEST_SUITE_P(Config, BadSettings, testing::ValuesIn(kBadSettings), CaseName());

TEST(ConfigChoice, IsTheLastOneGivenBeforeTheAddresses)
{
    EXPECT_EQ(ConfigChosen({"-q"}).kind, ConfigChoice::Kind::Default);
    EXPECT_EQ(ConfigChosen({"--no-config"}).kind, ConfigChoice::Kind::None);
    // Both kinds of choice share one order, so a --config after --no-config brings a file back.
    const ConfigChoice file = ConfigChosen({"--no-config", "--config", "/a"});
    EXPECT_EQ(file.kind, ConfigChoice::Kind::File);
    EXPECT_EQ(file.file, "/a");
    EXPECT_EQ(ConfigChosen({"--config=/b"}).file, "/b");
    // After "--" the arguments are addresses, so --no-config there chooses nothing.
    EXPECT_EQ(ConfigChosen({"--", "--no-config"}).kind, ConfigChoice::Kind::Default);
}

// An empty file name is no file named, as "--download=" is; a later choice still wins.
TEST(ConfigChoice, OfAnEmptyNameNeedsAValue)
{
    // The first element spells out its type because the loop deduces the list's type from it; the
    // bare braces after it give nothing to deduce from.
    for (const std::vector<std::string>& args : {std::vector<std::string>{"--config="},
                                                 {"--config", ""},
                                                 {"--config=/a", "--config="},
                                                 {"--no-config", "--config", ""}}) {
        try {
            ConfigChosen(args);
            ADD_FAILURE() << "accepted: " << args.back();
        } catch (const UsageError& error) {
            EXPECT_STREQ(error.what(), "--config needs a value");
        }
    }
    // The empty name is judged once the last choice is known. Refusing it as soon as it is met
    // would break these two, where a later option replaces it.
    EXPECT_EQ(ConfigChosen({"--config=", "--no-config"}).kind, ConfigChoice::Kind::None);
    EXPECT_EQ(ConfigChosen({"--config=", "--config=/b"}).file, "/b");
}

// The whole command reads the file it is pointed at, or the default one, and says which file
// and line are wrong.
class ConfigFiles : public testing::Test {
protected:
    void SetUp() override
    {
        m_folder = ProcessTempPath("config-file-test");
        // This subfolder has two uses: the default file is looked for in it when m_folder is the
        // XDG folder, and it stands in for a config that exists but cannot be read as a file.
        fs::create_directories(m_folder / "sorvane");
    }
    void TearDown() override { fs::remove_all(m_folder); }

    // The temporary stream is closed at the end of the statement, so the text is on disk before a
    // run opens the file.
    void Write(const fs::path& path, const std::string& text) const { std::ofstream(path) << text; }

    // The command's usage error, or "" when it got past the options.
    std::string UsageErrorOf(const std::vector<std::string>& args) const
    {
        std::istringstream in;
        std::ostringstream out;
        std::ostringstream err;
        const int status = RunCli(args, in, out, err, false);
        // Status 2 is the one for usage errors. Any other status gives "", so an empty result
        // tells that the options were accepted, not that the run succeeded.
        return status == 2 ? err.str() : "";
    }

    fs::path m_folder;
};

TEST_F(ConfigFiles, NamedFileIsReadAndMustBeThere)
{
    const fs::path file = m_folder / "mine";
    Write(file, "# comment\njobs = 99\n");
    // Both the file and the command line hold a mistake here, and the file's is the one reported:
    // its settings are judged before the arguments.
    EXPECT_EQ(UsageErrorOf({"--config", file.string(), "--format", "xml"}),
              "sorvane-cli: " + file.string() + ":2: --jobs takes a number from 1 to 16, got '99'\n" + TryHelp());
    EXPECT_EQ(UsageErrorOf({"--config=" + (m_folder / "missing").string()}),
              "sorvane-cli: cannot read '" + (m_folder / "missing").string() + "': No such file or directory\n" +
                  TryHelp());
    EXPECT_EQ(UsageErrorOf({"--config", file.string(), "--no-config", "--help"}), "");
}

// --help and --version read no file: one that cannot be read leaves them as they are.
TEST_F(ConfigFiles, HelpAndVersionReadNoFile)
{
    for (const fs::path& file : {m_folder / "missing", m_folder / "sorvane"}) {
        for (const char* asked : {"--help", "-h", "--version", "-V"}) {
            std::istringstream in;
            std::ostringstream out;
            std::ostringstream err;
            // The -q before the asked option shows that help and version are found behind other
            // options, before the file is opened.
            EXPECT_EQ(RunCli({"--config", file.string(), "-q", asked}, in, out, err, false), 0) << asked << err.str();
            EXPECT_NE(out.str(), "") << asked;
            EXPECT_EQ(err.str(), "") << asked;
        }
    }
    // The counterpart to the loop: the same folder without --help is an error. Linux lets a folder
    // be opened for reading and fails at the first read, so the failure must be noticed there as
    // well.
    EXPECT_EQ(UsageErrorOf({"--config", (m_folder / "sorvane").string()}),
              "sorvane-cli: cannot read '" + (m_folder / "sorvane").string() + "': Is a directory\n" + TryHelp());
}

TEST_F(ConfigFiles, DefaultFileIsFoundThroughXdgConfigHome)
{
    // The value is wrong on purpose: a run that takes in this file's settings ends in a usage
    // error, so "" shows that they were not used.
    Write(m_folder / "sorvane" / "config", "format = xml\n");
    const char* before = std::getenv(kConfigFolderVariable);
    // The text is copied because changing the environment may invalidate what getenv returned. The
    // pointer itself is later tested for null only, to tell an unset variable from an empty one.
    const std::string saved = before ? before : "";
    SetProcessVariable(kConfigFolderVariable, m_folder.string());
    const std::string withFile = UsageErrorOf({"--version"});
    const std::string used = UsageErrorOf({"-q"});
    const std::string skipped = UsageErrorOf({"--no-config", "--version"});
    fs::remove(m_folder / "sorvane" / "config");
    const std::string missing = UsageErrorOf({"--version"});
    // All runs are done and their results kept in strings, so the variable is put back before
    // anything is checked.
    before ? SetProcessVariable(kConfigFolderVariable, saved) : UnsetProcessVariable(kConfigFolderVariable);
    EXPECT_EQ(withFile, "") << "--version reads no setting";
    EXPECT_EQ(used,
              "sorvane-cli: " + (m_folder / "sorvane" / "config").string() + ":1: unknown format 'xml'\n" + TryHelp());
    EXPECT_EQ(skipped, "");
    EXPECT_EQ(missing, "") << "a missing default file is no error";
}

}  // namespace
