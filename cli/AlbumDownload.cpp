#include "cli/AlbumDownload.h"

#include "cli/AlbumFolder.h"
#include "download/FileName.h"
#include "download/PartFile.h"
#include "download/SongMark.h"
#include "messages/Translate.h"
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
    // A plan without a tag passes its note on as the reason, with no new head.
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
    : m_root(root), m_folder(root / text::PathOfUtf8(names.AlbumFolder())), m_names(std::move(names)),
      m_force(options.force), m_embedMetadata(options.embedMetadata), m_id3v2Version(options.id3v2Version),
      m_retryWait(options.job.retryWait),
      m_maxFileBytes(options.maxFileBytes.value_or(download::kDefaultMaxFileBytes)), m_observer(observer),
      m_requests(requests), m_archive(archive),
      m_claims(m_names.claims ? m_names.claims : std::make_shared<FileNameClaims>()),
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
    const std::scoped_lock lock(m_folderMutex);
    for (const std::filesystem::path& folder : m_folders) {
        if (folder != m_folder)
            download::FlushFolder(folder);
    }
}

void AlbumDownload::AlbumListed(const std::optional<std::u16string>& title)
{
    m_albumTitle = title;
    m_names.albumTitle = title;
    m_folder = m_root / text::PathOfUtf8(m_names.AlbumFolder());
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

bool AlbumDownload::SetAside(const SongEntry& song)
{
    return m_archive && m_archive->Contains(song.strId);
}

bool AlbumDownload::Known(SongEntry& song, int songCount)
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

void AlbumDownload::Resolved(const SongEntry& song, int songCount, const attempts::GivenUp& /*givenUp*/)
{
    m_queue.Add(song, songCount);
}

void AlbumDownload::Finish()
{
    m_queue.Finish();
}

void AlbumDownload::SaveNow(const SongEntry& song, int songCount, const attempts::GivenUp& givenUp)
{
    const std::string relative = m_names.RelativePath(song, songCount);
    const std::string folder = text::Utf8OfPath(text::PathOfUtf8(relative).parent_path());
    const std::string portableName = m_names.PortableFileName(song, songCount);
    const std::string album = m_names.AlbumFolder();
    const std::string portableRelative = album.empty() ? portableName : album + "/" + portableName;
    std::optional<std::string> unusable = NameTaken(relative, song.nPlace);
    if (!unusable)
        unusable = MakeFolderOnce(folder);
    if (unusable) {
        RecordResult(song.nPlace, {.path = m_root / text::PathOfUtf8(relative),
                                   .relativePath = text::PathOfUtf8(relative),
                                   .reason = std::move(*unusable)});
        m_observer.Ended(song.nPlace, false);
        return;
    }
    const download::SongFile file{.place = song.nPlace,
                                  .link = text::ToUtf8(song.strLink),
                                  .path = m_root / text::PathOfUtf8(relative),
                                  .portablePath = m_root / text::PathOfUtf8(portableRelative),
                                  .id = text::ToUtf8(song.strId)};
    download::SavePolicy policy;
    policy.givenUp = givenUp;
    policy.force = m_force;
    policy.retryWait = m_retryWait;
    policy.maxFileBytes = m_maxFileBytes;
    policy.requests = m_requests;
    if (m_embedMetadata) {
        const tags::SongTags tags{song.strName, song.nPlace + 1, songCount, m_albumTitle, m_id3v2Version};
        policy.newHead = [tags](const std::filesystem::path& whole, std::uint64_t blockBytes) {
            return TaggedHead(whole, blockBytes, tags);
        };
    }
    const download::SaveResult result = download::SaveSong(file, policy, m_observer);
    if (result.saved && result.fetched && KeepsInUtf8(song.strId) && KeepsInUtf8(song.strName) &&
        KeepsInUtf8(song.strLink))
        download::MarkSongFile(result.path, file.id, text::ToUtf8(song.strName), file.link);
    if (result.saved && m_archive) {
        // The archive never names a song whose file a power cut could take back.
        download::FlushFolder(result.path.parent_path());
        m_archive->Record(song.strId);
    }
    RecordResult(song.nPlace, {.path = result.path,
                               .relativePath = text::PathOfUtf8(result.path == file.path ? relative : portableRelative),
                               .saved = result.saved,
                               .reason = result.reason,
                               .untagged = result.note});
}

std::optional<std::string> AlbumDownload::NameTaken(const std::string& relative, int place) const
{
    const auto other = m_claims->Claim(relative, {.album = m_names.albumNumber, .place = place});
    if (!other)
        return std::nullopt;
    if (other->album == m_names.albumNumber)
        return messages::Format(messages::Tr("song %d of the album is saved under the same name, %s"), other->place + 1,
                                relative.c_str());
    return messages::Format(messages::Tr("song %d of album %zu is saved under the same name, %s"), other->place + 1,
                            other->album, relative.c_str());
}

std::optional<std::string> AlbumDownload::MakeFolderOnce(const std::string& folder)
{
    // Made for the first song saved into it, so that an album that saves none leaves no empty
    // folder; the songs after it wait until it is there. One that could not be made is tried again.
    const std::scoped_lock lock(m_folderMutex);
    const std::filesystem::path path = m_root / text::PathOfUtf8(folder);
    if (m_folders.contains(path))
        return std::nullopt;
    const std::string album = m_names.AlbumFolder();
    const std::filesystem::path albumPath = m_root / text::PathOfUtf8(album);
    if (!m_folders.contains(albumPath)) {
        MakeAlbumFolder(m_root, album);
        m_folders.insert(albumPath);
    }
    if (path == albumPath)
        return std::nullopt;
    // The folders a template gives a song below the album's are that song's: one that cannot be
    // had is its "not saved", and the album goes on.
    if (auto why = MakeSongFolders(albumPath, folder.substr(album.empty() ? 0 : album.size() + 1)))
        return why;
    m_folders.insert(path);
    return std::nullopt;
}

void AlbumDownload::RecordResult(int place, SavedSong saved)
{
    const std::scoped_lock lock(m_mutex);
    m_results[place] = std::move(saved);
}

std::map<int, SavedSong> AlbumDownload::TakeResults()
{
    const std::scoped_lock lock(m_mutex);
    return std::move(m_results);
}

}  // namespace cli
