#pragma once

#include <span>
#include <string>
#include <string_view>

#include "cli/Options.h"

namespace cli {

// What an option takes after its name.
enum class OptionKind {
    Flag,  // nothing, or "=true" / "=false"
    Value,  // one value; given again, the last one wins
    Values,  // one value each time, every one kept in order (--input)
};

// One option of sorvane-cli, everything the program knows of it: the parser's binding, the judging
// of its value, the rule that it goes with --download, its config setting and its help come from
// here, so that a new option is one new row, its place in CliOptions and its help's translation.
struct OptionRow {
    std::string_view longForm;  // "--jobs"
    std::string_view shortForm{};  // "-j", or none
    OptionKind kind = OptionKind::Flag;
    // A flag's place in CliOptions; none for the flags that choose what the command does.
    bool CliOptions::*flag = nullptr;
    // A value's judge: turns it into `options`, or throws UsageError; none for --input, whose files
    // are the addresses' sources, and for the options only known here.
    void (*take)(const OptionRow& row, const std::string& value, CliOptions& options) = nullptr;
    int min = 0;  // the range of a number; with max > 0 the help names max as its %d
    int max = 0;
    // The usage error of a value out of range or empty, a message (TrLater) of the option's judge.
    const char* complaint = nullptr;
    // Given, the help or the version is what the command does.
    CliOptions::Action action = CliOptions::Action::Run;
    // Only with --download on the command line; a setting of it passes by a run without --download.
    bool goesWithDownload = false;
    // The option it means nothing without, given anywhere, beside --download: "--wait" for
    // --random-wait. A setting of it passes by a run without that option.
    std::string_view goesWith{};
    std::string_view setting{};  // the config file's name for it; none: the command line only
    // "" is a value it takes (--proxy "": none), so a setting's empty value gives it that, where for
    // the others it is a value missing.
    bool takesNothing = false;
    const char* help = nullptr;  // its lines of the help, a message (TrLater)
};

// Every option, in the order of the help.
std::span<const OptionRow> OptionRows();

// The row of `longForm` ("--jobs"), or null.
const OptionRow* OptionNamed(std::string_view longForm);

}  // namespace cli
