/*
 * Runs one album from its address to an AlbumEnd, turning a std::exception thrown on the way into
 * the error text it carries. With a download folder, ResolveAndSave hands the job a saver that
 * takes the songs as they resolve, then may write the playlist; without one, Resolve only collects
 * the result. Both lend the job raw pointers to a progress line and a request log owned by their
 * own locals, so those must outlast RunAlbumJob.
 */
#include "cli/AlbumRunner.h"

#include <exception>
#include <memory>

#include "cli/AlbumDownload.h"
#include "cli/AlbumFolder.h"
#include "cli/AlbumPlaylist.h"
#include "cli/CliOutput.h"
#include "cli/Console.h"
#include "cli/DownloadProgress.h"
#include "cli/TerminalProgress.h"
#include "cli/VerboseLog.h"
#include "download/NameUnusable.h"
#include "download/SaveError.h"
#include "messages/ExplainedError.h"
#include "messages/Translate.h"

namespace cli {
namespace {

// With --verbose, the log of the album's requests, above `progress` when there is one; else none.
std::unique_ptr<VerboseLog> Verbose(const CliOptions& options, std::ostream& err, const std::string& label,
                                    ProgressLine* progress)
{
    return options.verbose ? std::make_unique<VerboseLog>(err, label, progress) : nullptr;
}

AlbumResult Resolve(const std::u16string& address, const CliOptions& options, std::ostream& err, bool showProgress,
                    const std::string& label)
{
    // Declared before the log, which is given a pointer to it: locals are destroyed in reverse
    // order, so the log goes first.
    std::optional<TerminalProgress> progress;
    if (showProgress)
        progress.emplace(err, label, &StandardErrorColumns);
    const std::unique_ptr<VerboseLog> verbose = Verbose(options, err, label, progress ? &*progress : nullptr);
    // A copy, because the same options serve every album of the run while the request log belongs
    // to this call.
    AlbumJobOptions job = options.job;
    job.requests = verbose.get();
    return RunAlbumJob(address, progress ? &*progress : nullptr, job);
}

// The album resolved and its songs saved as they resolve.
AlbumEnd ResolveAndSave(const std::u16string& address, const CliOptions& options, const SongFileNames& names,
                        download::DownloadArchive* archive, std::ostream& err, bool showProgress,
                        const std::string& label)
{
    std::optional<DownloadProgress> progress;
    if (showProgress)
        progress.emplace(err, label, &StandardErrorColumns);
    const std::unique_ptr<VerboseLog> verbose = Verbose(options, err, label, progress ? &*progress : nullptr);
    // Stands in for the progress when none is shown, since the saver takes a reference; declared
    // before the saver so that it outlives it.
    download::SaveObserver unseen;
    AlbumDownload saver(*options.downloadFolder, names, options,
                        progress ? static_cast<download::SaveObserver&>(*progress) : unseen, verbose.get(), archive);
    AlbumJobOptions job = options.job;
    job.songs = &saver;
    job.requests = verbose.get();
    AlbumResult result = RunAlbumJob(address, progress ? &*progress : nullptr, job);
    // Comes once the job has returned and before TakeResults; the progress is still there for what
    // the saver reports meanwhile.
    saver.Finish();
    progress.reset();  // ends its line before anything else is written
    AlbumSongs songs(std::move(result), saver.TakeResults());
    if (options.writePlaylist) {
        // Only an unusable name is passed over; any other SaveError goes on to RunOneAlbum, which
        // returns the album without songs and ends the run.
        try {
            // Beside the first song saved (the first folder a template makes).
            WriteAlbumPlaylist(songs.FirstSavedFolder(saver.Folder()), address, names, songs);
        } catch (const download::NameUnusable& error) {
            // The songs are saved all the same: their output and status stand.
            err << "sorvane-cli: " << messages::Format(messages::Tr("the playlist was not written: %s"), error.what())
                << '\n';
        }
    }
    return {.address = address, .songs = std::move(songs), .names = names};
}

}  // namespace

ExitStatus StatusOf(const AlbumEnd& album)
{
    return album.songs ? album.songs->Status() : ExitStatus::Error;
}

AlbumEnd RunOneAlbum(const std::u16string& address, const CliOptions& options, const SongFileNames& names,
                     download::DownloadArchive* archive, std::ostream& err, bool showProgress, const std::string& label)
{
    try {
        if (options.downloadFolder)
            return ResolveAndSave(address, options, names, archive, err, showProgress, label);
        // The AlbumResult converts to an AlbumSongs without a map of saves, so Saving() is false
        // for it.
        return {.address = address, .songs = Resolve(address, options, err, showProgress, label), .names = names};
    } catch (const download::SaveError& error) {
        // Handlers are tried from the top, so the two that set endsRun must stay above
        // std::exception, which could otherwise take their errors and let the next album start.
        return {.address = address, .error = messages::UserText(error), .names = names, .endsRun = true};
    } catch (const FolderNotMade& error) {
        return {.address = address, .error = messages::UserText(error), .names = names, .endsRun = true};
    } catch (const std::exception& error) {
        // The internet layer's text for the error, in the user's language.
        return {.address = address, .error = messages::UserText(error), .names = names};
    }
}

}  // namespace cli
