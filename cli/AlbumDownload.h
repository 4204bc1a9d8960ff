#pragma once

#include <filesystem>
#include <map>
#include <mutex>
#include <optional>
#include <set>
#include <string>

#include "cli/AlbumSongs.h"
#include "cli/Options.h"
#include "cli/SaveQueue.h"
#include "cli/SongFileNames.h"
#include "download/DownloadArchive.h"
#include "download/SongSaver.h"
#include "extract/AlbumRun.h"
#include "extract/SongKeeper.h"

namespace cli {

// Saves the songs of an album job into a folder as they resolve: the job's SongKeeper
// (AlbumJobOptions::songs), called on the job's threads. The files are fetched on threads of their
// own, --jobs at once, while the job resolves later songs (SaveQueue); Finish waits for the last.
class AlbumDownload : public SongKeeper {
public:
    // Saves into `root`/`names.albumFolder` (empty: into `root`), made when missing as the first
    // song is saved (MakeAlbumFolder, whose errors Resolved throws), each file named as `names` says. Each song gets as many
    // attempts as a page, paced by --retry-wait; --force, --max-filesize and --embed-metadata hold
    // as `options` say. `requests` (none with --verbose off) hears of every request for a file.
    // Each song saved, fetched or found there, is recorded in `archive` (none without
    // --download-archive) once its name is on the disk.
    AlbumDownload(const std::filesystem::path& root, SongFileNames names, const CliOptions& options,
                  download::SaveObserver& observer, download::FileRequestListener* requests,
                  download::DownloadArchive* archive = nullptr);
    // The saved songs' names go to the disk with one flush of the folder, however the album ended:
    // a flush after each song would make every transfer under way wait for the disk.
    ~AlbumDownload() override;
    AlbumDownload(const AlbumDownload&) = delete;
    AlbumDownload& operator=(const AlbumDownload&) = delete;

    // The album's title, for the files' tags; before the first song resolved. Without --force, looks once
    // in the folder for the files that earlier runs saved and marked (download::SongMark).
    void AlbumListed(const std::optional<std::u16string>& title) override;
    // Whether the download archive holds the song: it is then set aside, neither resolved nor fetched.
    bool SetAside(const SongEntry& song) override;
    // Whether the file of `song` is in the folder under the name this run would give it, marked
    // as that song's by the run that saved it: its name and link are then filled in as that run
    // had them from the song's page, and its page need not be asked for. Never with --force.
    bool Known(SongEntry& song, int songCount) override;
    // Hands the song to the savers; rethrows what a save threw.
    void Resolved(const SongEntry& song, int songCount, const attempts::GivenUp& givenUp) override;
    // Once every song is handed over: waits for the files, and rethrows what a save threw.
    void Finish();
    // Where the album's files go (with a template, the folders that every song's path shares).
    const std::filesystem::path& Folder() const { return m_folder; }
    // How saving each song ended, by place, handed over once the job is over: the album's
    // AlbumSongs keeps it.
    std::map<int, SavedSong> TakeResults();

private:
    // A file in the folder and the song its mark names.
    struct MarkedFile {
        std::string fileName;
        std::u16string name;
        std::u16string link;
    };

    void FindMarkedFiles();
    void SaveNow(const SongEntry& song, int songCount, const attempts::GivenUp& givenUp);
    // Why the song is not saved under `relative`, another song of the run having it; none: it is
    // the song's. Two songs of one name would be saved over each other.
    std::optional<std::string> NameTaken(const std::string& relative, int place) const;
    // Makes `folder`, below the download folder, for the first song saved into it: why the song
    // cannot be saved there when a folder of its own (below the album's) is no folder; throws as
    // MakeAlbumFolder does for the album's.
    std::optional<std::string> MakeFolderOnce(const std::string& folder);
    void RecordResult(int place, SavedSong saved);

    std::filesystem::path m_root;
    std::filesystem::path m_folder;
    SongFileNames m_names;
    bool m_force;
    bool m_embedMetadata;
    int m_id3v2Version;
    std::optional<std::u16string> m_albumTitle;
    std::chrono::milliseconds m_retryWait;
    std::uint64_t m_maxFileBytes;
    download::SaveObserver& m_observer;
    download::FileRequestListener* m_requests;
    download::DownloadArchive* m_archive;
    mutable std::mutex m_mutex;
    std::map<int, SavedSong> m_results;
    std::shared_ptr<FileNameClaims> m_claims;  // the run's, or the album's own
    std::mutex m_folderMutex;  // held while a folder is made
    std::set<std::filesystem::path> m_folders;  // made for the songs saved; under m_folderMutex
    std::multimap<std::u16string, MarkedFile> m_marked;  // by song id; read only once songs resolve
    SaveQueue m_queue;  // last: its savers end before anything they use goes
};

}  // namespace cli
