#include "cli/Cli.h"

#include <exception>
#include <optional>

#include "cli/AlbumDownload.h"
#include "cli/CliOutput.h"
#include "cli/DownloadProgress.h"
#include "cli/Interruption.h"
#include "cli/Options.h"
#include "cli/TerminalProgress.h"
#include "sorvane/BuildSettings.h"

namespace cli {

namespace {

constexpr int kExitError = 1;
constexpr int kExitUsage = 2;
constexpr int kExitInterrupted = 130;  // 128 + SIGINT, as shells report a program ended by Ctrl-C

constexpr std::string_view kInterruptedNote =
    "下载已中断，没有下载完的歌曲留在 .part 文件里；再次运行同一命令即可继续。"
    "（interrupted: run the same command again to resume）";

void Write(const CliOutput& output, std::ostream& out, std::ostream& err)
{
    out << output.out << std::flush;
    err << output.err << std::flush;
}

int RunJob(const CliOptions& options, std::ostream& out, std::ostream& err, bool showProgress)
{
    try {
        std::optional<TerminalProgress> progress;
        if (showProgress)
            progress.emplace(err);
        const AlbumResult result = RunAlbumJob(options.address, progress ? &*progress : nullptr, options.job);
        progress.reset();
        Write(FormatOutcome(options.format, options.address, result), out, err);
        return ExitStatus(result);
    } catch (const std::exception& error) {
        // The internet layer's text for the error, as the window's error box would show it.
        err << "sorvane-cli: " << error.what() << '\n';
        return kExitError;
    }
}

int RunDownloadJob(const CliOptions& options, std::ostream& out, std::ostream& err, bool showProgress)
{
    const InterruptionGuard interruptions;
    try {
        std::optional<DownloadProgress> progress;
        if (showProgress)
            progress.emplace(err);
        download::SaveObserver unseen;
        AlbumDownload saver(*options.downloadFolder, options.force, options.job,
                            progress ? static_cast<download::SaveObserver&>(*progress) : unseen);
        AlbumJobOptions job = options.job;
        job.songResolved = [&saver](const SongEntry& song, int count, const GivenUp& givenUp) {
            saver.Save(song, count, givenUp);
        };
        AlbumResult result = RunAlbumJob(options.address, progress ? &*progress : nullptr, job);
        progress.reset();  // ends its line before the output
        if (download::SavingInterrupted())
            throw download::Interrupted();
        const std::map<int, SavedSong> saved = saver.Results();
        CountUnsavedAsFailed(result, saved);
        Write(FormatOutcome(options.format, options.address, result, &saved), out, err);
        return ExitStatus(result);
    } catch (const std::exception& error) {
        if (download::SavingInterrupted()) {
            err << "sorvane-cli: " << kInterruptedNote << '\n';
            return kExitInterrupted;
        }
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
    const bool showProgress = errIsTerminal && !options.quiet;
    if (options.downloadFolder)
        return RunDownloadJob(options, out, err, showProgress);
    return RunJob(options, out, err, showProgress);
}

}  // namespace cli
