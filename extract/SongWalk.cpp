#include "extract/SongWalk.h"

#include <mutex>
#include <vector>

#include "extract/ForEachIndex.h"
#include "extract/LockedObserver.h"
#include "extract/PageMarkers.h"
#include "extract/PagePacing.h"
#include "extract/ServiceAddresses.h"
#include "extract/SongResolver.h"
#include "platform/net/Transport.h"
#include "text/PercentEncoding.h"
#include "text/Utf8.h"

namespace {

std::u16string SongPageAddress(const std::u16string& id)
{
    return std::u16string(kServiceBaseUrl) + std::u16string(kSongPagePath) + text::PercentEncode(id);
}

bool Resolve(SongEntry& song, const attempts::Pacing& pacing, const PageRequests& requests)
{
    return !song.strPageUrl.empty() && ResolveSong(song.strName, song.strLink, song.strPageUrl, pacing, requests);
}

// How the walk left each place.
enum class Ending : char { Failed, Resolved, Skipped, Unselected };

// The job's list of the places that the walk left as `ending`, other than resolved.
std::vector<std::int32_t>& PlacesEnded(AlbumJob& job, Ending ending)
{
    switch (ending) {
    case Ending::Skipped:
        return job.skipped;
    case Ending::Unselected:
        return job.unselected;
    case Ending::Failed:
    case Ending::Resolved:
        break;
    }
    return job.failed;
}

// The places of the songs not resolved go to job.failed, job.skipped or job.unselected, in page
// order.
void FileUnresolved(AlbumJob& job, const std::vector<Ending>& endings)
{
    for (std::size_t place = 0; place < endings.size(); ++place) {
        if (endings[place] != Ending::Resolved)
            PlacesEnded(job, endings[place]).push_back(static_cast<std::int32_t>(place));
    }
}

// The places to resolve, in page order: those the front end selects and does not set aside, the
// set-aside ones told of here. `inPlay` becomes the number of songs selected: the count the
// observer hears, so that progress ends at the last song asked for.
std::vector<int> PlacesToResolve(const SongList& list, std::vector<Ending>& endings, AlbumJobObserver& observer,
                                 const AlbumJobOptions& options, int& inPlay)
{
    const int count = list.Count();
    inPlay = count;
    for (int place = 0; place < count && options.selectSong; ++place) {
        if (!options.selectSong(place + 1)) {
            endings[place] = Ending::Unselected;
            --inPlay;
        }
    }
    std::vector<int> places;
    places.reserve(static_cast<std::size_t>(inPlay));
    for (int place = 0; place < count; ++place) {
        if (endings[place] == Ending::Unselected)
            continue;
        if (options.songs && options.songs->SetAside(list.Entry(place))) {
            endings[place] = Ending::Skipped;
            observer.SongSkipped(place, inPlay);
        } else {
            places.push_back(place);
        }
    }
    return places;
}

// What the album page's searches read: up to its first zero byte from position 1 on (every search
// starts there or past an earlier hit). The markers are ASCII, and in UTF-8 an ASCII byte, a zero
// among them, is always one code unit of its own: they stand in the bytes where they stand in the
// decoded text, in the same order, the first byte being the first unit.
std::string_view SearchedFromOne(std::string_view albumPage)
{
    return albumPage.substr(0, albumPage.find('\0', 1));
}

constexpr std::size_t kNoHit = std::string_view::npos;

}  // namespace

void CountSongs(std::string_view albumPage, AlbumJob& job)
{
    // From 1: each search starts one past the last hit, taken as 0 at first; no page opens with a song.
    const std::string_view searched = SearchedFromOne(albumPage);
    for (auto pos = searched.find(kSongMarker, 1); pos != kNoHit; pos = searched.find(kSongMarker, pos + 1))
        ++job.nSongCount;
}

SongList ListSongs(std::string_view albumPage, int count)
{
    const std::string_view searched = SearchedFromOne(albumPage);
    SongList list;
    list.m_count = count > 0 ? count : 0;
    list.m_ids.reserve(static_cast<std::size_t>(list.m_count) * kSongIdLength);
    list.m_idEnds.reserve(static_cast<std::size_t>(list.m_count));
    std::size_t block = 0;  // so the first search starts at 1, as CountSongs counts
    for (int place = 0; place < count; ++place) {
        block = searched.find(kSongBlock, block + 1);
        if (block == kNoHit)
            break;
        // The marker is ASCII, so the bytes after it decode as the whole page's do: the quote's
        // code unit, then the id's. The id may run past a U+0000 and to the page's very end.
        const std::u16string quoteAndId =
            text::FromUtf8Prefix(albumPage.substr(block + kSongBlock.size()), kSongIdLength + 1);
        list.m_ids.append(quoteAndId, quoteAndId.empty() ? 0 : 1);
        list.m_idEnds.push_back(static_cast<std::uint32_t>(list.m_ids.size()));
    }
    return list;
}

SongEntry SongList::Entry(int place) const
{
    SongEntry song = NumberedSong(place);
    if (static_cast<std::size_t>(place) < m_idEnds.size()) {
        const std::uint32_t start = place == 0 ? 0 : m_idEnds[place - 1];
        song.strId = m_ids.substr(start, m_idEnds[place] - start);
        song.strPageUrl = SongPageAddress(song.strId);
    }
    return song;
}

void ResolveAllSongs(AlbumJob& job, std::string albumPage, AlbumJobObserver* observer, const AlbumJobOptions& options)
{
    const SongList list = ListSongs(albumPage, job.nSongCount);
    std::string().swap(albumPage);
    const int count = list.Count();
    std::vector<Ending> endings(static_cast<std::size_t>(count), Ending::Failed);  // each worker writes its own element
    LockedObserver told(observer);
    SongKeeper* const keeper = options.songs;
    int inPlay = 0;
    const std::vector<int> places = PlacesToResolve(list, endings, told, options, inPlay);
    std::mutex filing;  // of job.songs, where each song goes as it ends
    const std::size_t filedBefore = job.songs.size();
    if (options.jobs > 1)
        net::PrepareForThreads();
    ForEachIndex(static_cast<int>(places.size()), options.jobs, [&](int index, const attempts::GivenUp& givenUp) {
        const int place = places[index];
        told.SongStarted(place, inPlay);
        SongEntry song = list.Entry(place);
        const bool ok = (keeper && keeper->Known(song, count)) ||
                        Resolve(song, PagePacing(options, &told, place, givenUp), {options.requests, place});
        std::u16string().swap(song.strPageUrl);  // asked for once, and made again from the id when needed
        endings[place] = ok ? Ending::Resolved : Ending::Failed;
        told.SongFinished(place, inPlay, ok ? &song : nullptr);
        if (!ok)
            return;
        if (keeper)
            keeper->Resolved(song, count, givenUp);
        const std::scoped_lock lock(filing);
        job.songs.push_back(song);
    });
    job.songs.SortByPlace(filedBefore);
    FileUnresolved(job, endings);
}
