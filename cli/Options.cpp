#include "cli/Options.h"

#include <CLI/CLI.hpp>

#include <algorithm>
#include <cstring>
#include <memory>
#include <string_view>
#include <utility>

#include "cli/Console.h"
#include "cli/OptionTable.h"
#include "extract/DefaultAlbum.h"
#include "messages/Translate.h"
#include "text/Utf8.h"

namespace cli {

namespace {

using messages::Format;
using messages::Tr;

// What the parser gathers of one option, as typed, before it is judged.
struct GivenOption {
    std::optional<std::string> value;  // OptionKind::Value
    bool flag = false;  // OptionKind::Flag
    std::vector<std::string> values;  // OptionKind::Values
};

std::size_t PlaceOf(const OptionRow& row)
{
    return static_cast<std::size_t>(&row - OptionRows().data());
}

// What the parser gathers, as typed, before it is judged and turned into CliOptions.
struct Given {
    std::vector<GivenOption> options = std::vector<GivenOption>(OptionRows().size());
    std::vector<std::string> addresses;

    // `row` is one of OptionRows(), whose place is its option's here.
    GivenOption& Of(const OptionRow& row) { return options[PlaceOf(row)]; }
    const GivenOption& Of(const OptionRow& row) const { return options[PlaceOf(row)]; }

    // Whether the option was given: a flag as true, a value whatever it was.
    bool Has(const OptionRow& row) const
    {
        const GivenOption& given = Of(row);
        return given.flag || given.value || !given.values.empty();
    }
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
        for (const OptionRow& row : OptionRows()) {
            const std::string names = row.shortForm.empty()
                                          ? std::string(row.longForm)
                                          : std::string(row.shortForm) + "," + std::string(row.longForm);
            switch (row.kind) {
            case OptionKind::Flag:
                m_app.add_flag(names, given.Of(row).flag);
                break;
            case OptionKind::Value:
                m_app.add_option(names, given.Of(row).value);
                break;
            case OptionKind::Values:
                m_inputRow = &row;
                m_inputs = m_app.add_option(names, given.Of(row).values)
                               ->expected(1)
                               ->allow_extra_args(false)
                               ->multi_option_policy(CLI::MultiOptionPolicy::TakeAll);
                break;
            }
        }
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
        const std::vector<std::string>& inputs = given.Of(*m_inputRow).values;
        std::size_t address = 0;
        std::size_t input = 0;
        for (const CLI::Option* option : m_app.parse_order()) {
            if (option == m_addresses && address < given.addresses.size())
                sources.push_back({false, given.addresses[address++]});
            if (option == m_inputs && input < inputs.size())
                sources.push_back({true, inputs[input++]});
        }
        return sources;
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
            const OptionRow* row = OptionNamed(name);
            if (row && name.size() != arg->size() && row->action != CliOptions::Action::Run)
                throw UsageError(Format(Tr("%s takes no value"), name.c_str()));
            if (!row || !arg->ends_with("="))
                continue;
            if (row->kind != OptionKind::Flag)
                throw UsageError(Format(Tr("%s needs a value"), name.c_str()));
            throw UsageError(Format(Tr("%s takes true or false, got '%s'"), name.c_str(), ""));
        }
    }

    CLI::App m_app{"", "sorvane-cli"};
    const OptionRow* m_inputRow = nullptr;
    CLI::Option* m_inputs = nullptr;
    CLI::Option* m_addresses = nullptr;
};

// The options judged from what was given, each on its own, as the options' ranges and names say.
CliOptions JudgedOptions(const Given& given, std::vector<AddressSource> sources)
{
    CliOptions options;
    for (const OptionRow& row : OptionRows()) {
        if (row.action != CliOptions::Action::Run && given.Has(row)) {
            options.action = row.action;
            return options;
        }
    }
    for (const OptionRow& row : OptionRows()) {
        const GivenOption& option = given.Of(row);
        if (row.flag)
            options.*row.flag = option.flag;
        if (row.take && option.value)
            row.take(row, *option.value, options);
    }
    options.job.buildReport = false;  // every format, the report too, is written from the songs themselves
    if (options.wait.count() > 0)
        options.job.pageStarts = std::make_shared<attempts::StartSpacing>(options.wait, options.randomWait);
    const OptionRow& input = *OptionNamed("--input");
    for (const AddressSource& source : sources) {
        if (source.isFile && source.text.empty())
            throw UsageError(Tr(input.complaint));
    }
    options.sources = std::move(sources);
    return options;
}

// What the arguments give, read and judged.
struct Parsed {
    Given given;
    CliOptions options;
};

Parsed ParsedArguments(const std::vector<std::string>& args)
{
    Parsed parsed;
    OptionParser parser(parsed.given);
    parser.Parse(args);
    parsed.options = JudgedOptions(parsed.given, parser.Sources(parsed.given));
    return parsed;
}

UsageError GoesWith(const OptionRow& row, std::string_view companion)
{
    return UsageError(
        Format(Tr("%s goes with %s"), std::string(row.longForm).c_str(), std::string(companion).c_str()));
}

// The options `own` gives (the command line's) have the ones they go with in `all` (the config's
// settings as well).
void CheckCompanions(const Given& own, const Given& all)
{
    const bool downloading = all.Has(*OptionNamed("--download"));
    for (const OptionRow& row : OptionRows()) {
        if (row.goesWithDownload && !downloading && own.Has(row))
            throw GoesWith(row, "--download");
    }
    for (const OptionRow& row : OptionRows()) {
        if (!row.goesWith.empty() && own.Has(row) && !all.Has(*OptionNamed(row.goesWith)))
            throw GoesWith(row, row.goesWith);
    }
}

CliOptions ParseArguments(const std::vector<std::string>& args)
{
    Parsed parsed = ParsedArguments(args);
    CheckCompanions(parsed.given, parsed.given);
    return std::move(parsed.options);
}

// A run that saves nothing: the config's settings for saving are what a run with --download would
// use, and pass by this one. The options judged again without them.
CliOptions WithoutSavingSettings(Parsed parsed)
{
    for (const OptionRow& row : OptionRows()) {
        if (row.goesWithDownload)
            parsed.given.Of(row) = {};
    }
    return JudgedOptions(parsed.given, std::move(parsed.options.sources));
}

// The option a config file's setting names, or null.
const OptionRow* SettingNamed(std::string_view name)
{
    const auto rows = OptionRows();
    const auto row = std::find_if(rows.begin(), rows.end(), [&](const OptionRow& option) {
        return !option.setting.empty() && option.setting == name;
    });
    return row == rows.end() ? nullptr : &*row;
}

// The setting, one SettingNamed knows, as the arguments that say the same: "--jobs=8"; an empty
// value of an option that takes one as "--proxy" "", since "--proxy=" is the value missing.
std::vector<std::string> AsArguments(const ConfigSetting& setting)
{
    const OptionRow& row = *SettingNamed(setting.name);
    if (row.takesNothing && setting.value.empty())
        return {std::string(row.longForm), ""};
    return {std::string(row.longForm) + "=" + setting.value};
}

// The option that chooses what the command does (--help, -V) that `arg` names, or null.
const OptionRow* ActionNamed(std::string_view arg)
{
    const auto rows = OptionRows();
    const auto row = std::find_if(rows.begin(), rows.end(), [&](const OptionRow& option) {
        return option.action != CliOptions::Action::Run && (arg == option.longForm || arg == option.shortForm);
    });
    return row == rows.end() ? nullptr : &*row;
}

// Each setting on its own first, so that a wrong one is named by its file and line. A setting that
// goes with another, --force with --download, may have it elsewhere: that is judged with the rest.
void CheckSettings(const std::vector<ConfigSetting>& settings)
{
    for (const ConfigSetting& setting : settings) {
        const std::string where = setting.file + ":" + std::to_string(setting.line) + ": ";
        if (!SettingNamed(setting.name))
            throw UsageError(where + Format(Tr("unknown setting '%s'"), setting.name.c_str()));
        try {
            ParsedArguments(AsArguments(setting));
        } catch (const UsageError& error) {
            throw UsageError(where + error.what());
        }
    }
}

}  // namespace

UsageError CannotRead(const std::string& file, int error)
{
    // Takes the errno as a value, because later calls may change the global one, and returns the
    // error for the caller to throw.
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
    const auto asked =
        std::find_if(args.begin(), end, [](std::string_view arg) { return ActionNamed(arg) != nullptr; });
    return asked == end ? args.end() : asked;
}

CliOptions ParseOptions(const std::vector<std::string>& args, const std::vector<ConfigSetting>& settings)
{
    // As getopt reads them: a mistake before --help is reported, anything after it is not read.
    const auto asked = HelpOrVersionAsked(args);
    if (asked != args.end()) {
        CliOptions options = ParseArguments({args.begin(), asked});
        options.action = ActionNamed(*asked)->action;
        return options;
    }
    CheckSettings(settings);
    std::vector<std::string> all;
    for (const ConfigSetting& setting : settings) {
        const std::vector<std::string> arguments = AsArguments(setting);
        all.insert(all.end(), arguments.begin(), arguments.end());
    }
    all.insert(all.end(), args.begin(), args.end());
    Parsed parsed = ParsedArguments(all);
    // Only the command line's own options must have their companions beside them.
    Given own;
    OptionParser(own).Parse(args);
    CheckCompanions(own, parsed.given);
    if (parsed.options.downloadFolder)
        return std::move(parsed.options);
    return WithoutSavingSettings(std::move(parsed));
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
    for (const OptionRow& row : OptionRows())
        text += row.max > 0 ? Format(Tr(row.help), row.max) : std::string(Tr(row.help));
    text += "\n";
    text += ConfigFileHelp();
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
    // Brings its own line break, so the caller adds none.
    return Tr("Try 'sorvane-cli --help' for more information.\n");
}

}  // namespace cli
