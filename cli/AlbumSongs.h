#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "cli/ExitStatus.h"
#include "extract/AlbumRun.h"

namespace cli {

// How saving one resolved song ended.
struct SavedSong {
    std::filesystem::path path{};
    std::filesystem::path relativePath{};  // to the folder given to --download
    bool saved = false;
    std::string reason{};  // when not saved
    std::string untagged{};  // with --embed-metadata, of a file saved without its tags: why
};

// How each song of one walked (or ended) album came out, the one record of it that every output
// reads: the job's songs as it decided each (resolved, failed, set aside by the archive, left out
// by --songs: AlbumResult::job), and with --download how saving each resolved song ended, by place,
// as the savers decided it (AlbumDownload). What counts as failed, listed or saved is answered
// here alone; no output decides it again.
class AlbumSongs {
public:
    // Without `saved`, no song was to be saved: every resolved song is listed with its link. A job
    // without --download is its own record, hence not explicit.
    AlbumSongs(AlbumResult result,  // NOLINT(google-explicit-constructor)
               std::optional<std::map<int, SavedSong>> saved = std::nullopt);

    const AlbumResult& Result() const { return m_result; }
    const AlbumJob& Job() const { return m_result.job; }
    // Whether the songs were to be saved (--download).
    bool Saving() const { return m_saved.has_value(); }
    // Whether the song resolved at `place` was to be saved and was not: it counts among the failed.
    bool Unsaved(int place) const;
    // How the song resolved at `place` was saved; none when it was not, or without --download.
    const SavedSong* File(int place) const;
    // How many resolved songs are Unsaved.
    std::size_t UnsavedCount() const;
    // The failed songs' places in page order: those without a link, then with --download those
    // resolved but not saved.
    std::vector<std::int32_t> Failed() const;
    // Each song resolved but not saved, in page order, with its place and why.
    void ForEachNotSaved(const std::function<void(int place, const std::string& reason)>& note) const;
    // The folder of the first song saved, else `fallback`.
    std::filesystem::path FirstSavedFolder(const std::filesystem::path& fallback) const;
    // Success when every song was resolved (and with --download saved), SomeFailed when some
    // failed, NoAlbum when the job ended with a message or --songs kept none.
    ExitStatus Status() const;

private:
    AlbumResult m_result;
    std::optional<std::map<int, SavedSong>> m_saved;
};

}  // namespace cli
