#include "cli/AlbumDownload.h"

#include <algorithm>

#include "cli/AlbumFolder.h"
#include "download/PartFile.h"
#include "tags/SongTags.h"
#include "text/Utf8.h"

namespace cli {
namespace {

// The head that gives the whole file at `whole` its tags, or why it gets none.
download::HeadChange TaggedHead(const std::filesystem::path& whole, std::uint64_t blockBytes,
                                const tags::SongTags& tags)
{
    tags::TagPlan plan = tags::PlanTags(whole, tags, blockBytes);
    if (!plan.tag)
        return {std::nullopt, std::move(plan.note)};
    return {download::NewHead{std::move(plan.tag->bytes), plan.tag->replaced}, {}};
}

}  // namespace

AlbumDownload::AlbumDownload(const std::filesystem::path& root, SongFileNames names, const CliOptions& options,
                             download::SaveObserver& observer, download::FileRequestListener* requests,
                             download::DownloadArchive* archive)
    : m_root(root), m_folder(root / names.albumFolder), m_names(std::move(names)), m_force(options.force),
      m_embedMetadata(options.embedMetadata), m_retryWait(options.job.retryWait),
      m_maxFileBytes(options.maxFileBytes.value_or(download::kDefaultMaxFileBytes)), m_observer(observer),
      m_requests(requests), m_archive(archive)
{
}

AlbumDownload::~AlbumDownload()
{
    download::FlushFolder(m_folder);
}

void AlbumDownload::AlbumListed(const std::optional<std::u16string>& title)
{
    m_albumTitle = title;
}

void AlbumDownload::Save(const SongEntry& song, int songCount, const attempts::GivenUp& givenUp)
{
    // Made for the first song saved, so that an album that saves none leaves no empty folder.
    std::call_once(m_folderMade, [this] { MakeAlbumFolder(m_root, m_names.albumFolder); });
    const download::SongFile file{.place = song.nPlace,
                                  .link = text::ToUtf8(song.strLink),
                                  .path = m_folder / m_names.FileName(song, songCount),
                                  .portablePath = m_folder / m_names.PortableFileName(song, songCount)};
    download::SavePolicy policy;
    policy.attempts = kMaxAttempts;
    policy.givenUp = givenUp;
    policy.force = m_force;
    policy.retryWait = m_retryWait;
    policy.maxFileBytes = m_maxFileBytes;
    policy.requests = m_requests;
    if (m_embedMetadata) {
        const tags::SongTags tags{song.strName, song.nPlace + 1, songCount, m_albumTitle};
        policy.newHead = [tags](const std::filesystem::path& whole, std::uint64_t blockBytes) {
            return TaggedHead(whole, blockBytes, tags);
        };
    }
    const download::SaveResult result = download::SaveSong(file, policy, m_observer);
    if (result.saved && m_archive) {
        // The archive never names a song whose file a power cut could take back.
        download::FlushFolder(m_folder);
        m_archive->Record(song.strId);
    }
    const std::filesystem::path relative = std::filesystem::path(m_names.albumFolder) / result.path.filename();
    const std::scoped_lock lock(m_mutex);
    m_results[song.nPlace] = {.path = result.path,
                              .relativePath = relative,
                              .saved = result.saved,
                              .reason = result.reason,
                              .untagged = result.note};
}

std::map<int, SavedSong> AlbumDownload::Results() const
{
    const std::scoped_lock lock(m_mutex);
    return m_results;
}

bool SavedEvery(const std::map<int, SavedSong>& saved)
{
    return std::all_of(saved.begin(), saved.end(), [](const auto& song) { return song.second.saved; });
}

AlbumResult UnsavedAsFailed(AlbumResult result, const std::map<int, SavedSong>& saved)
{
    if (result.outcome != AlbumOutcome::Walked)
        return result;
    AlbumJob& job = result.job;
    const auto unsaved = [&saved](const SongEntry& song) {
        const auto found = saved.find(song.nPlace);
        return found == saved.end() || !found->second.saved;
    };
    for (const SongEntry& song : job.songs) {
        if (unsaved(song))
            job.failed.push_back(song.nPlace);
    }
    std::erase_if(job.songs, unsaved);
    std::sort(job.failed.begin(), job.failed.end());
    return result;
}

}  // namespace cli
