#include "cli/Cli.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <optional>

#include "cli/AlbumList.h"
#include "cli/AlbumRunner.h"
#include "cli/ArchiveFile.h"
#include "cli/CliOutput.h"
#include "cli/ConfigFile.h"
#include "cli/Console.h"
#include "cli/DownloadFolder.h"
#include "cli/ExitStatus.h"
#include "cli/Interruption.h"
#include "cli/Options.h"
#include "download/DownloadArchive.h"
#include "download/FileSystem.h"
#include "messages/Translate.h"
#include "platform/net/Proxy.h"
#include "platform/net/StreamTransfer.h"
#include "platform/net/TransferStop.h"
#include "sorvane/BuildSettings.h"

namespace cli {

namespace {

// Writes `text` to standard output: the errno of a write that failed (a full disk, a closed
// descriptor, a pipe whose reader left while SIGPIPE is ignored), else 0.
int WriteOut(std::ostream& out, const std::string& text)
{
    errno = 0;
    if (out << text << std::flush)
        return 0;
    return errno == 0 ? EIO : errno;
}

// The command's status once its standard output got `error` (WriteOut): a failed write ends it
// with an error, said on standard error, whatever the job gave.
ExitStatus Written(int error, ExitStatus status, std::ostream& err)
{
    if (error == 0)
        return status;
    err << "sorvane-cli: " << messages::Format(messages::Tr("cannot write standard output: %s"), std::strerror(error))
        << '\n';
    return ExitStatus::Error;
}

// The albums one after another, each as a single album runs; the output once all have run.
ExitStatus RunAlbums(const std::vector<std::u16string>& addresses, const CliOptions& options,
                     download::DownloadArchive* archive, std::ostream& out, std::ostream& err, bool showProgress)
{
    std::optional<InterruptionGuard> interruptions;
    if (options.downloadFolder)
        interruptions.emplace();
    if (options.limitRate)
        net::LimitStreamRate(*options.limitRate);
    if (options.proxy)
        net::UseProxy(*options.proxy);
    const bool several = addresses.size() > 1;
    const bool portable = options.portableNames || download::NamesArePortableHere();
    const std::vector<std::string> folders = several ? AlbumFolderNames(addresses, portable)
                                                     : std::vector<std::string>(addresses.size());
    const auto claims = std::make_shared<FileNameClaims>();
    std::vector<AlbumEnd> albums;
    for (std::size_t place = 0; place < addresses.size(); ++place) {
        const SongFileNames names{.albumFolder = folders[place],
                                  .portable = portable,
                                  .nameTemplate = options.output,
                                  .albumId = several ? folders[place]
                                                     : AlbumFolderName(addresses[place], static_cast<int>(place) + 1),
                                  .claims = claims,
                                  .albumNumber = place + 1};
        const std::string label =
            several ? "[album " + std::to_string(place + 1) + "/" + std::to_string(addresses.size()) + "] " : "";
        albums.push_back(RunOneAlbum(addresses[place], options, names, archive, err, showProgress, label));
        // The one place where a stop becomes the run's end: whatever the album under way ended
        // with once stopped (the stop itself, or an error that another of its threads met first),
        // nothing more is fetched and nothing of the album is reported.
        if (net::EveryTransferStopped()) {
            err << "sorvane-cli: "
                << messages::Tr("download interrupted: the songs not yet saved stay in .part files; run the same "
                                "command again to resume")
                << '\n';
            return ExitStatus::Interrupted;
        }
        // A full disk or a folder that cannot be written would fail every album after it.
        if (albums.back().endsRun)
            break;
    }
    const CliOutput output =
        several ? FormatAlbums(options.format, albums, addresses.size()) : FormatAlbum(options.format, albums.front());
    const int outError = WriteOut(out, output.out);
    err << output.err << std::flush;
    // A song aria2 left out fails as a song not saved does.
    const ExitStatus status = WorstStatus(albums);
    return Written(outError,
                   status == ExitStatus::Success && !output.unlisted.empty() ? ExitStatus::SomeFailed : status, err);
}

// The settings of the config file the arguments choose: none when they ask for help or for none.
std::vector<ConfigSetting> ConfigSettings(const std::vector<std::string>& args)
{
    if (HelpOrVersionAsked(args) != args.end())
        return {};
    const ConfigChoice choice = ConfigChosen(args);
    const std::string homeFolder = HomeFolder();
    std::optional<std::vector<ConfigSetting>> settings;
    switch (choice.kind) {
    case ConfigChoice::Kind::None:
        break;
    case ConfigChoice::Kind::File:
        settings = ReadConfigFile(choice.file, true, homeFolder);
        break;
    case ConfigChoice::Kind::Default:
        if (const auto path = UserConfigPath())
            settings = ReadConfigFile(*path, false, homeFolder);
        break;
    }
    return settings.value_or(std::vector<ConfigSetting>{});
}

}  // namespace

int RunCli(const std::vector<std::string>& args, std::istream& in, std::ostream& out, std::ostream& err,
           bool errIsTerminal)
{
    CliOptions options;
    std::vector<std::u16string> addresses;
    std::unique_ptr<download::DownloadArchive> archive;
    try {
        options = ParseOptions(args, ConfigSettings(args));
        if (options.action == CliOptions::Action::Run) {
            addresses = AlbumAddresses(options.sources, in);
            CheckDownloadFolder(options);
            archive = OpenDownloadArchive(options);
        }
    } catch (const UsageError& error) {
        err << "sorvane-cli: " << error.what() << '\n' << TryHelp();
        return static_cast<int>(ExitStatus::Usage);
    }
    switch (options.action) {
    case CliOptions::Action::Help:
        return static_cast<int>(Written(WriteOut(out, UsageText()), ExitStatus::Success, err));
    case CliOptions::Action::Version:
        return static_cast<int>(Written(WriteOut(out, "sorvane-cli " SORVANE_VERSION "\n"), ExitStatus::Success, err));
    case CliOptions::Action::Run:
        break;
    }
    return static_cast<int>(RunAlbums(addresses, options, archive.get(), out, err, errIsTerminal && !options.quiet));
}

}  // namespace cli
