#include "cli/AlbumDownload.h"

#include <algorithm>
#include <cerrno>

#include "download/FileName.h"
#include "download/PartFile.h"
#include "download/SaveError.h"
#include "extract/Report.h"
#include "extract/RetryPacing.h"
#include "text/Utf8.h"

namespace cli {

AlbumDownload::AlbumDownload(const std::filesystem::path& root, std::filesystem::path albumFolder, bool force,
                             const AlbumJobOptions& job, download::SaveObserver& observer)
    : m_folder(root / albumFolder), m_albumFolder(std::move(albumFolder)), m_force(force), m_retryWait(job.retryWait),
      m_observer(observer)
{
    std::error_code error;
    std::filesystem::create_directories(m_folder, error);
    if (error)
        throw download::SaveError(error.value(), m_folder);
    if (!std::filesystem::is_directory(m_folder, error))
        throw download::SaveError(ENOTDIR, m_folder);
}

AlbumDownload::~AlbumDownload()
{
    download::FlushFolder(m_folder);
}

void AlbumDownload::Save(const SongEntry& song, int songCount, const GivenUp& givenUp)
{
    const std::string name = download::SongFileName(song.nPlace + 1, songCount, song.strName, song.strLink);
    const download::SongFile file{song.nPlace, text::ToUtf8(song.strLink), m_folder / name};
    const RetryPacing pacing(m_retryWait, {}, givenUp);
    const download::SavePolicy policy{kMaxAttempts, [&pacing](int attempt) { return pacing.BeforeRetry(attempt); },
                                      m_force};
    const download::SaveResult result = download::SaveSong(file, policy, m_observer);
    const std::scoped_lock lock(m_mutex);
    m_results[song.nPlace] = {file.path, m_albumFolder / name, result.saved, result.reason};
}

std::map<int, SavedSong> AlbumDownload::Results() const
{
    const std::scoped_lock lock(m_mutex);
    return m_results;
}

void CountUnsavedAsFailed(AlbumResult& result, const std::map<int, SavedSong>& saved)
{
    if (result.outcome != AlbumOutcome::Walked)
        return;
    AlbumJob& job = result.job;
    const auto unsaved = [&saved](const SongEntry& song) {
        const auto found = saved.find(song.nPlace);
        return found == saved.end() || !found->second.saved;
    };
    const std::size_t before = job.failed.size();
    for (const SongEntry& song : job.songs) {
        if (unsaved(song))
            job.failed.push_back(song.nPlace);
    }
    if (job.failed.size() == before)
        return;
    std::erase_if(job.songs, unsaved);
    std::sort(job.failed.begin(), job.failed.end());
    result.text = BuildReport(job);
}

}  // namespace cli
