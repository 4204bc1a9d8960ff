#include "cli/Cli.h"

#include <cstdlib>
#include <exception>
#include <optional>

#include "cli/AlbumList.h"
#include "cli/AlbumRunner.h"
#include "cli/ArchiveFile.h"
#include "cli/CliOutput.h"
#include "cli/ConfigFile.h"
#include "cli/ExitStatus.h"
#include "cli/Interruption.h"
#include "cli/Options.h"
#include "download/SongSaver.h"
#include "download/Stop.h"
#include "messages/Translate.h"
#include "sorvane/BuildSettings.h"

namespace cli {

namespace {

void Write(const CliOutput& output, std::ostream& out, std::ostream& err)
{
    out << output.out << std::flush;
    err << output.err << std::flush;
}

// The albums one after another, each as a single album runs; the output once all have run.
ExitStatus RunAlbums(const std::vector<std::u16string>& addresses, const CliOptions& options,
                     download::DownloadArchive* archive, std::ostream& out, std::ostream& err, bool showProgress)
{
    std::optional<InterruptionGuard> interruptions;
    if (options.downloadFolder)
        interruptions.emplace();
    if (options.limitRate)
        download::LimitSavingRate(*options.limitRate);
    const bool several = addresses.size() > 1;
    const std::vector<std::string> folders = several ? AlbumFolderNames(addresses, options.portableNames)
                                                     : std::vector<std::string>(addresses.size());
    std::vector<AlbumEnd> albums;
    for (std::size_t place = 0; place < addresses.size(); ++place) {
        const SongFileNames names{.albumFolder = folders[place], .portable = options.portableNames};
        const std::string label =
            several ? "[album " + std::to_string(place + 1) + "/" + std::to_string(addresses.size()) + "] " : "";
        albums.push_back(RunOneAlbum(addresses[place], options, names, archive, err, showProgress, label));
        // The one place where a stop becomes the run's end: whatever the album under way ended
        // with once stopped (the stop itself, or an error that another of its threads met first),
        // nothing more is fetched and nothing of the album is reported.
        if (download::EverythingStopped()) {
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
    Write(several ? FormatAlbums(options.format, albums) : FormatAlbum(options.format, albums.front()), out, err);
    return WorstStatus(albums);
}

// The settings of the config file the arguments choose: none when they ask for help or for none.
std::vector<ConfigSetting> ConfigSettings(const std::vector<std::string>& args)
{
    const ConfigChoice choice = ConfigChosen(args);
    const char* home = std::getenv("HOME");
    const std::string homeFolder = home ? home : "";
    std::optional<std::vector<ConfigSetting>> settings;
    switch (choice.kind) {
    case ConfigChoice::Kind::None:
        break;
    case ConfigChoice::Kind::File:
        settings = ReadConfigFile(choice.file, true, homeFolder);
        break;
    case ConfigChoice::Kind::Default:
        if (const auto path = DefaultConfigPath(std::getenv("XDG_CONFIG_HOME"), home))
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
            archive = OpenDownloadArchive(options);
        }
    } catch (const UsageError& error) {
        err << "sorvane-cli: " << error.what() << '\n' << TryHelp();
        return static_cast<int>(ExitStatus::Usage);
    }
    switch (options.action) {
    case CliOptions::Action::Help:
        out << UsageText();
        return static_cast<int>(ExitStatus::Success);
    case CliOptions::Action::Version:
        out << "sorvane-cli " SORVANE_VERSION "\n";
        return static_cast<int>(ExitStatus::Success);
    case CliOptions::Action::Run:
        break;
    }
    return static_cast<int>(RunAlbums(addresses, options, archive.get(), out, err, errIsTerminal && !options.quiet));
}

}  // namespace cli
