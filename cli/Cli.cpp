#include "cli/Cli.h"

#include <exception>
#include <optional>

#include "cli/CliOutput.h"
#include "cli/Options.h"
#include "cli/TerminalProgress.h"
#include "sorvane/BuildSettings.h"

namespace cli {

namespace {

constexpr int kExitError = 1;
constexpr int kExitUsage = 2;

int RunJob(const CliOptions& options, std::ostream& out, std::ostream& err, bool showProgress)
{
    try {
        std::optional<TerminalProgress> progress;
        if (showProgress)
            progress.emplace(err);
        const AlbumResult result = RunAlbumJob(options.address, progress ? &*progress : nullptr, options.job);
        progress.reset();
        const CliOutput output = FormatOutcome(options.format, options.address, result);
        out << output.out << std::flush;
        err << output.err << std::flush;
        return ExitStatus(result);
    } catch (const std::exception& error) {
        // The internet layer's text for the error, as the window's error box would show it.
        err << "sorvane-cli: " << error.what() << '\n';
        return kExitError;
    }
}

}  // namespace

int RunCli(const std::vector<std::string>& args, std::ostream& out, std::ostream& err, bool errIsTerminal)
{
    CliOptions options;
    try {
        options = ParseOptions(args);
    } catch (const UsageError& error) {
        err << "sorvane-cli: " << error.what() << '\n' << UsageText();
        return kExitUsage;
    }
    switch (options.action) {
    case CliOptions::Action::Help:
        out << UsageText();
        return 0;
    case CliOptions::Action::Version:
        out << "sorvane-cli " SORVANE_VERSION "\n";
        return 0;
    case CliOptions::Action::Run:
        break;
    }
    return RunJob(options, out, err, errIsTerminal && !options.quiet);
}

}  // namespace cli
