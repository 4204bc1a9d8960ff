#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "cli/ConfigFile.h"
#include "cli/OptionTable.h"
#include "cli/Options.h"
#include "messages/Translate.h"
#include "tests/support/FileBytes.h"

using namespace cli;

namespace {

// A value each option that takes one accepts; a row without one here fails the tests below, so
// that a new option is tried too.
const std::map<std::string_view, std::string> kSampleValues{
    {"--format", "json"},  {"--input", "list.txt"},  {"--jobs", "4"},          {"--retry-wait", "250"},
    {"--download", "d"},   {"--max-filesize", "8M"}, {"--limit-rate", "500K"}, {"--download-archive", "a.txt"},
    {"--config", "other"}, {"--wait", "0.5"},         {"--proxy", "http://127.0.0.1:3128"}, {"--id3v2-version", "3"},
    {"--output", "{album}/{number}. {name}.{ext}"}, {"--songs", "2-5,9"},
};

std::string SampleValue(const OptionRow& row)
{
    if (row.kind == OptionKind::Flag)
        return "true";
    const auto sample = kSampleValues.find(row.longForm);
    return sample == kSampleValues.end() ? "" : sample->second;
}

std::string UsageErrorOf(const std::vector<std::string>& args, const std::vector<ConfigSetting>& settings = {})
{
    try {
        ParseOptions(args, settings);
    } catch (const UsageError& error) {
        return error.what();
    }
    return "";
}

ConfigSetting SettingOf(const OptionRow& row)
{
    return {.file = "config", .line = 1, .name = std::string(row.setting), .value = SampleValue(row)};
}

// Each row's lines of the help begin with its own forms, as the completions and the manual page
// read them, and the help holds them in the table's order.
TEST(OptionTable, EachHelpBeginsWithItsForms)
{
    const std::string usage = UsageText();
    std::size_t after = 0;
    for (const OptionRow& row : OptionRows()) {
        const std::string forms = row.shortForm.empty()
                                      ? "      " + std::string(row.longForm)
                                      : "  " + std::string(row.shortForm) + ", " + std::string(row.longForm);
        const std::string help = messages::Tr(row.help);
        EXPECT_TRUE(help.starts_with(forms + " ")) << help;
        const std::size_t at = usage.find("\n" + forms + " ", after);
        ASSERT_NE(at, std::string::npos) << forms;
        after = at + 1;
    }
}

// A setting is named as its long option; a config file may not choose the command or its own file.
TEST(OptionTable, SettingsAreTheLongOptionsNames)
{
    for (const OptionRow& row : OptionRows()) {
        const std::string name(row.longForm.substr(2));
        const bool commandLineOnly = row.action != CliOptions::Action::Run || name == "config" || name == "no-config";
        EXPECT_EQ(row.setting, commandLineOnly ? "" : name) << row.longForm;
        EXPECT_NE(SampleValue(row), "") << row.longForm << " has no sample value";
        const ConfigSetting setting{.file = "config", .line = 1, .name = name, .value = SampleValue(row)};
        EXPECT_EQ(UsageErrorOf({"--download", "d"}, {setting}),
                  commandLineOnly ? "config:1: unknown setting '" + name + "'" : "")
            << row.longForm;
    }
}

// The argument that gives `row`'s companion, with a value it takes.
std::string CompanionOf(const OptionRow& row)
{
    const OptionRow& companion = *OptionNamed(row.goesWith);
    return std::string(companion.longForm) + "=" + SampleValue(companion);
}

// An option that means nothing without another names it when that one is missing, after --download
// for a saving one; the companion may come from the config file, and a setting of the option passes
// by a run without its companion, as the saving ones pass by a run without --download.
TEST(OptionTable, CompanionsAreNamedWhenMissing)
{
    const std::map<std::string_view, std::string_view> companions{
        {"--random-wait", "--wait"},
        {"--id3v2-version", "--embed-metadata"},
    };
    for (const OptionRow& row : OptionRows()) {
        const auto named = companions.find(row.longForm);
        EXPECT_EQ(row.goesWith, named == companions.end() ? "" : named->second) << row.longForm;
        if (row.goesWith.empty())
            continue;
        const std::string argument = std::string(row.longForm) + "=" + SampleValue(row);
        const std::string missing = std::string(row.longForm) + " goes with " + std::string(row.goesWith);
        EXPECT_EQ(UsageErrorOf({argument, "-d", "d"}), missing);
        EXPECT_EQ(UsageErrorOf({"-d", "d", argument, "http://h/a"}), missing);
        EXPECT_EQ(UsageErrorOf({argument, "-d", "d", CompanionOf(row)}), "") << argument;
        const OptionRow& companion = *OptionNamed(row.goesWith);
        EXPECT_EQ(UsageErrorOf({argument, "-d", "d"}, {SettingOf(companion)}), "") << argument;
        EXPECT_EQ(UsageErrorOf({"-d", "d"}, {SettingOf(row)}), "") << argument;
        // Given false, a flag is not given.
        if (row.kind == OptionKind::Flag) {
            EXPECT_EQ(UsageErrorOf({std::string(row.longForm) + "=false", "-d", "d"}), "");
        }
    }
}

// The options that save, and only those, go with --download: on the command line they need it, and
// in the config file they pass by a run without it.
TEST(OptionTable, SavingOptionsGoWithDownload)
{
    const std::vector<std::string_view> saving{
        "--force",           "--max-filesize",     "--limit-rate",      "--download-archive",
        "--write-playlist", "--embed-metadata", "--id3v2-version"};
    for (const OptionRow& row : OptionRows()) {
        const bool saves = std::find(saving.begin(), saving.end(), row.longForm) != saving.end();
        EXPECT_EQ(row.goesWithDownload, saves) << row.longForm;
        if (row.action != CliOptions::Action::Run)
            continue;
        const std::string argument = std::string(row.longForm) + "=" + SampleValue(row);
        // A saving option's want of --download is named before that of its other companion.
        std::vector<std::string> args{argument, "http://h/a"};
        if (!row.goesWith.empty() && !saves)
            args.push_back(CompanionOf(row));
        EXPECT_EQ(UsageErrorOf(args), saves ? std::string(row.longForm) + " goes with --download" : "");
        if (!row.goesWith.empty() && saves)
            args.push_back(CompanionOf(row));
        args.insert(args.end(), {"--download", "d"});
        EXPECT_EQ(UsageErrorOf(args), "") << argument;
        if (!saves)
            continue;
        const CliOptions passedBy = ParseOptions({"-f", "links"}, {SettingOf(row)});
        EXPECT_FALSE(passedBy.force || passedBy.maxFileBytes || passedBy.limitRate || passedBy.downloadArchive ||
                     passedBy.writePlaylist || passedBy.embedMetadata || passedBy.id3v2Version != 4)
            << row.longForm;
        const CliOptions taken = ParseOptions({"-d", "d"}, {SettingOf(row)});
        EXPECT_TRUE(taken.force || taken.maxFileBytes || taken.limitRate || taken.downloadArchive ||
                    taken.writePlaylist || taken.embedMetadata || taken.id3v2Version != 4)
            << row.longForm;
    }
}

// The manual page's OPTIONS have an item for every form of every option, the short ones too (the
// packaging test compares the long ones with --help).
TEST(OptionTable, ManualPageNamesEveryForm)
{
    const std::string page = FileBytes(SORVANE_SOURCE_DIR "/man/sorvane-cli.1");
    const std::size_t start = page.find("\n.SH OPTIONS\n");
    ASSERT_NE(start, std::string::npos);
    const std::string options = page.substr(start, page.find("\n.SH ", start + 1) - start);
    // An item's heading as roff has it: ".B \-q", ".BI \-\-max\-filesize \" size\"".
    const auto heading = [](const OptionRow& row, std::string_view form) {
        std::string text = row.kind == OptionKind::Flag ? "\n.B " : "\n.BI ";
        for (const char c : form)
            text += c == '-' ? std::string("\\-") : std::string(1, c);
        return text + (row.kind == OptionKind::Flag ? "\n" : " \"");
    };
    for (const OptionRow& row : OptionRows()) {
        for (const std::string_view form : {row.shortForm, row.longForm}) {
            if (!form.empty()) {
                EXPECT_NE(options.find(heading(row, form)), std::string::npos) << heading(row, form);
            }
        }
    }
}

}  // namespace
