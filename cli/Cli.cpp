#include "cli/Cli.h"

#include <exception>
#include <optional>

#include "cli/AlbumList.h"
#include "cli/AlbumRunner.h"
#include "cli/CliOutput.h"
#include "cli/Interruption.h"
#include "cli/Options.h"
#include "download/FileName.h"
#include "download/SongSaver.h"
#include "sorvane/BuildSettings.h"

namespace cli {

namespace {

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

// The albums one after another, each as a single album runs; the output once all have run.
int RunAlbums(const std::vector<std::u16string>& addresses, const CliOptions& options, std::ostream& out,
              std::ostream& err, bool showProgress)
{
    std::optional<InterruptionGuard> interruptions;
    if (options.downloadFolder)
        interruptions.emplace();
    if (options.limitRate)
        download::LimitSavingRate(*options.limitRate);
    const bool several = addresses.size() > 1;
    std::vector<AlbumEnd> albums;
    try {
        for (std::size_t place = 0; place < addresses.size(); ++place) {
            SongFileNames names{several ? AlbumFolderName(addresses[place], static_cast<int>(place) + 1) : "",
                                options.portableNames};
            if (names.portable && !names.albumFolder.empty())
                names.albumFolder = download::PortableFileName(names.albumFolder);
            const std::string label =
                several ? "[album " + std::to_string(place + 1) + "/" + std::to_string(addresses.size()) + "] " : "";
            albums.push_back(RunOneAlbum(addresses[place], options, names, showProgress ? &err : nullptr, label));
            // A full disk or a folder that cannot be written would fail every album after it.
            if (albums.back().endsRun)
                break;
        }
    } catch (const download::Interrupted&) {
        err << "sorvane-cli: " << kInterruptedNote << '\n';
        return kExitInterrupted;
    }
    Write(several ? FormatAlbums(options.format, albums) : FormatAlbum(options.format, albums.front()), out, err);
    return WorstStatus(albums);
}

}  // namespace

int RunCli(const std::vector<std::string>& args, std::istream& in, std::ostream& out, std::ostream& err,
           bool errIsTerminal)
{
    CliOptions options;
    std::vector<std::u16string> addresses;
    try {
        options = ParseOptions(args);
        if (options.action == CliOptions::Action::Run)
            addresses = AlbumAddresses(options.sources, in);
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
    return RunAlbums(addresses, options, out, err, errIsTerminal && !options.quiet);
}

}  // namespace cli
