#include "extract/SongWalk.h"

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

// The resolved songs go to job.songs, the places of the others to job.failed, job.skipped or
// job.unselected, in page order. The resolved ones move to the front of the list, which then
// becomes job.songs itself.
void FileInPageOrder(AlbumJob& job, std::vector<SongEntry> songs, const std::vector<Ending>& endings)
{
    std::size_t kept = 0;
    for (std::size_t place = 0; place < songs.size(); ++place) {
        if (endings[place] != Ending::Resolved) {
            PlacesEnded(job, endings[place]).push_back(static_cast<std::int32_t>(place));
            continue;
        }
        if (kept != place)
            songs[kept] = std::move(songs[place]);
        ++kept;
    }
    songs.resize(kept);
    if (job.songs.empty())
        job.songs = std::move(songs);
    else
        job.songs.insert(job.songs.end(), std::make_move_iterator(songs.begin()), std::make_move_iterator(songs.end()));
}

// The places to resolve, in page order: those the front end does not set aside, told of here.
std::vector<int> PlacesToResolve(const std::vector<SongEntry>& songs, std::vector<Ending>& endings,
                                 AlbumJobObserver& observer, const AlbumJobOptions& options)
{
    const int count = static_cast<int>(songs.size());
    std::vector<int> places;
    places.reserve(songs.size());
    for (int place = 0; place < count; ++place) {
        if (options.selectSong && !options.selectSong(place + 1)) {
            endings[place] = Ending::Unselected;
        } else if (options.skipSong && options.skipSong(songs[place])) {
            endings[place] = Ending::Skipped;
            observer.SongSkipped(place, count);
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

std::vector<SongEntry> ListSongs(std::string_view albumPage, int count)
{
    const std::string_view searched = SearchedFromOne(albumPage);
    std::vector<SongEntry> songs;
    songs.reserve(count > 0 ? count : 0);
    std::size_t block = 0;  // so the first search starts at 1, as CountSongs counts
    for (int place = 0; place < count; ++place) {
        SongEntry& song = songs.emplace_back(NumberedSong(place));
        if (block != kNoHit)
            block = searched.find(kSongBlock, block + 1);
        if (block == kNoHit)
            continue;
        // The marker is ASCII, so the bytes after it decode as the whole page's do: the quote's
        // code unit, then the id's. The id may run past a U+0000 and to the page's very end.
        song.strId = text::FromUtf8Prefix(albumPage.substr(block + kSongBlock.size()), kSongIdLength + 1);
        song.strId.erase(0, 1);
        song.strPageUrl = SongPageAddress(song.strId);
    }
    return songs;
}

void ResolveAllSongs(AlbumJob& job, std::string albumPage, AlbumJobObserver* observer, const AlbumJobOptions& options)
{
    std::vector<SongEntry> songs = ListSongs(albumPage, job.nSongCount);
    std::string().swap(albumPage);
    const int count = static_cast<int>(songs.size());
    std::vector<Ending> endings(songs.size(), Ending::Failed);  // each worker writes its own element
    LockedObserver told(observer);
    const std::vector<int> places = PlacesToResolve(songs, endings, told, options);
    if (options.jobs > 1)
        net::PrepareForThreads();
    ForEachIndex(static_cast<int>(places.size()), options.jobs, [&](int index, const attempts::GivenUp& givenUp) {
        const int place = places[index];
        told.SongStarted(place, count);
        SongEntry& song = songs[place];
        const bool resolved = (options.knownSong && options.knownSong(song, count)) ||
                              Resolve(song, PagePacing(options, &told, place, givenUp), {options.requests, place});
        std::u16string().swap(song.strPageUrl);  // asked for once; kept, it would be the album's largest text
        endings[place] = resolved ? Ending::Resolved : Ending::Failed;
        told.SongFinished(place, count, resolved ? &song : nullptr);
        if (resolved && options.songResolved)
            options.songResolved(song, count, givenUp);
    });
    FileInPageOrder(job, std::move(songs), endings);
}
