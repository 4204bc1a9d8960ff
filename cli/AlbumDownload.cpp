#include "cli/AlbumDownload.h"

#include <algorithm>

#include "cli/AlbumFolder.h"
#include "download/FileName.h"
#include "download/PartFile.h"
#include "download/SongMark.h"
#include "extract/SongResolver.h"
#include "tags/SongTags.h"
#include "text/Utf8.h"
#include "text/Utf8Path.h"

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

// Songs waiting for a saver, for each job: enough that a saver finds the next song resolved
// whenever it is free, few enough that a long album is never held whole.
constexpr std::size_t kSongsAheadPerJob = 4;

// Whether `text` comes back whole from UTF-8: a mark of a text that does not would name a song
// other than the one its page gave.
bool KeepsInUtf8(const std::u16string& text)
{
    return text::FromUtf8(text::ToUtf8(text)) == text;
}

// Whether a file of this name may be a song's: every song's file name starts with its number. What
// it is (a link, a folder) ReadSongMark tells.
bool MayBeASongsFile(const std::filesystem::directory_entry& entry)
{
    const std::string name = text::Utf8OfPath(entry.path().filename());
    return !name.empty() && name.front() >= '0' && name.front() <= '9' && !name.ends_with(download::kPartSuffix) &&
           !name.ends_with(download::kRewriteSuffix);
}

}  // namespace

AlbumDownload::AlbumDownload(const std::filesystem::path& root, SongFileNames names, const CliOptions& options,
                             download::SaveObserver& observer, download::FileRequestListener* requests,
                             download::DownloadArchive* archive)
    : m_root(root), m_folder(root / text::PathOfUtf8(names.albumFolder)), m_names(std::move(names)),
      m_force(options.force), m_embedMetadata(options.embedMetadata), m_retryWait(options.job.retryWait),
      m_maxFileBytes(options.maxFileBytes.value_or(download::kDefaultMaxFileBytes)), m_observer(observer),
      m_requests(requests), m_archive(archive),
      // One job is one request at a time, as asked: each file right after its page, on the same thread.
      m_queue(options.job.jobs > 1 ? options.job.jobs : 0,
              kSongsAheadPerJob * static_cast<std::size_t>(options.job.jobs),
              [this](const SongEntry& song, int songCount, const attempts::GivenUp& givenUp) {
                  SaveNow(song, songCount, givenUp);
              })
{
}

AlbumDownload::~AlbumDownload()
{
    m_queue.Abandon();  // a job that threw: the last names given go to the disk with the others
    download::FlushFolder(m_folder);
}

void AlbumDownload::AlbumListed(const std::optional<std::u16string>& title)
{
    m_albumTitle = title;
    if (!m_force)
        FindMarkedFiles();
}

void AlbumDownload::FindMarkedFiles()
{
    std::error_code error;
    for (auto entry = std::filesystem::directory_iterator(m_folder, error);
         !error && entry != std::filesystem::directory_iterator(); entry.increment(error)) {
        if (!MayBeASongsFile(*entry))
            continue;
        if (auto mark = download::ReadSongMark(entry->path()))
            m_marked.emplace(text::FromUtf8(mark->id),
                             MarkedFile{.fileName = text::Utf8OfPath(entry->path().filename()),
                                        .name = text::FromUtf8(mark->name),
                                        .link = text::FromUtf8(mark->link)});
    }
}

bool AlbumDownload::KnownSong(SongEntry& song, int songCount) const
{
    // A song without its block on the album page has no id to match, and fails as it always has.
    if (song.strId.empty() || song.strPageUrl.empty())
        return false;
    const auto [first, last] = m_marked.equal_range(song.strId);
    for (auto marked = first; marked != last; ++marked) {
        // Only a link a song page could have given: a mark is read from a file anyone may have
        // copied or written.
        if (!IsDirectLink(marked->second.link))
            continue;
        SongEntry named = song;
        named.strName = marked->second.name;
        named.strLink = marked->second.link;
        // A file renamed, another song's under this one's name, or one of another album's numbering
        // is not this song's file as this run would name it.
        if (marked->second.fileName != m_names.FileName(named, songCount) &&
            marked->second.fileName != m_names.PortableFileName(named, songCount))
            continue;
        song.strName = std::move(named.strName);
        song.strLink = std::move(named.strLink);
        return true;
    }
    return false;
}

void AlbumDownload::Save(const SongEntry& song, int songCount)
{
    m_queue.Add(song, songCount);
}

void AlbumDownload::Finish()
{
    m_queue.Finish();
}

void AlbumDownload::SaveNow(const SongEntry& song, int songCount, const attempts::GivenUp& givenUp)
{
    // Made for the first song saved, so that an album that saves none leaves no empty folder.
    std::call_once(m_folderMade, [this] { MakeAlbumFolder(m_root, m_names.albumFolder); });
    const download::SongFile file{.place = song.nPlace,
                                  .link = text::ToUtf8(song.strLink),
                                  .path = m_folder / text::PathOfUtf8(m_names.FileName(song, songCount)),
                                  .portablePath =
                                      m_folder / text::PathOfUtf8(m_names.PortableFileName(song, songCount))};
    download::SavePolicy policy;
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
    if (result.saved && result.fetched && KeepsInUtf8(song.strId) && KeepsInUtf8(song.strName) &&
        KeepsInUtf8(song.strLink))
        download::MarkSongFile(result.path, text::ToUtf8(song.strId), text::ToUtf8(song.strName), file.link);
    if (result.saved && m_archive) {
        // The archive never names a song whose file a power cut could take back.
        download::FlushFolder(m_folder);
        m_archive->Record(song.strId);
    }
    const std::filesystem::path relative = text::PathOfUtf8(m_names.albumFolder) / result.path.filename();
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
