#include "cli/AlbumRunner.h"

#include <exception>

#include "cli/CliOutput.h"
#include "cli/DownloadProgress.h"
#include "cli/TerminalProgress.h"
#include "download/SaveError.h"
#include "messages/ExplainedError.h"

namespace cli {
namespace {

AlbumResult Resolve(const std::u16string& address, const CliOptions& options, std::ostream* terminal,
                    const std::string& label)
{
    std::optional<TerminalProgress> progress;
    if (terminal)
        progress.emplace(*terminal, label);
    return RunAlbumJob(address, progress ? &*progress : nullptr, options.job);
}

// The album resolved and its songs saved as they resolve.
AlbumEnd ResolveAndSave(const std::u16string& address, const CliOptions& options, const SongFileNames& names,
                        std::ostream* terminal, const std::string& label)
{
    std::optional<DownloadProgress> progress;
    if (terminal)
        progress.emplace(*terminal, label);
    download::SaveObserver unseen;
    AlbumDownload saver(*options.downloadFolder, names, options,
                        progress ? static_cast<download::SaveObserver&>(*progress) : unseen);
    AlbumJobOptions job = options.job;
    job.songResolved = [&saver](const SongEntry& song, int count, const GivenUp& givenUp) {
        saver.Save(song, count, givenUp);
    };
    AlbumResult result = RunAlbumJob(address, progress ? &*progress : nullptr, job);
    progress.reset();  // ends its line before anything else is written
    if (download::SavingInterrupted())
        throw download::Interrupted();
    std::map<int, SavedSong> saved = saver.Results();
    CountUnsavedAsFailed(result, saved);
    return {address, std::move(result), {}, std::move(saved), names};
}

}  // namespace

int StatusOf(const AlbumEnd& album)
{
    return album.result ? ExitStatus(*album.result) : 1;
}

AlbumEnd RunOneAlbum(const std::u16string& address, const CliOptions& options, const SongFileNames& names,
                     std::ostream* terminal, const std::string& label)
{
    try {
        if (options.downloadFolder)
            return ResolveAndSave(address, options, names, terminal, label);
        return {address, Resolve(address, options, terminal, label), {}, std::nullopt, names};
    } catch (const download::Interrupted&) {
        throw;
    } catch (const download::SaveError& error) {
        if (download::SavingInterrupted())
            throw download::Interrupted();
        return {address, std::nullopt, messages::UserText(error), std::nullopt, names, true};
    } catch (const std::exception& error) {
        if (download::SavingInterrupted())
            throw download::Interrupted();
        // The internet layer's text for the error, in the user's language.
        return {address, std::nullopt, messages::UserText(error), std::nullopt, names};
    }
}

}  // namespace cli
