#include "extract/SongWalk.h"

#include <vector>

#include "extract/ForEachIndex.h"
#include "extract/LockedObserver.h"
#include "extract/PageMarkers.h"
#include "extract/PagePacing.h"
#include "extract/ServiceAddresses.h"
#include "extract/SongResolver.h"
#include "extract/TextSearch.h"
#include "platform/net/Transport.h"
#include "text/PercentEncoding.h"

namespace {

std::u16string SongPageAddress(const std::u16string& id)
{
    return std::u16string(kServiceBaseUrl) + std::u16string(kSongPagePath) + text::PercentEncode(id);
}

bool Resolve(SongEntry& song, const RetryPacing& pacing, const PageRequests& requests)
{
    return !song.strPageUrl.empty() && ResolveSong(song.strName, song.strLink, song.strPageUrl, pacing, requests);
}

// How the walk left each place.
enum class Ending : char { Failed, Resolved, Skipped };

// The resolved songs go to job.songs, the places of the others to job.failed or job.skipped, in
// page order. The resolved ones move to the front of the list, which then becomes job.songs itself.
void FileInPageOrder(AlbumJob& job, std::vector<SongEntry> songs, const std::vector<Ending>& endings)
{
    std::size_t kept = 0;
    for (std::size_t place = 0; place < songs.size(); ++place) {
        if (endings[place] != Ending::Resolved) {
            (endings[place] == Ending::Skipped ? job.skipped : job.failed).push_back(static_cast<std::int32_t>(place));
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
        if (options.skipSong && options.skipSong(songs[place])) {
            endings[place] = Ending::Skipped;
            observer.SongSkipped(place, count);
        } else {
            places.push_back(place);
        }
    }
    return places;
}

}  // namespace

void CountSongs(const std::u16string& page, AlbumJob& job)
{
    // From 1: each search starts one past the last hit, taken as 0 at first; no page opens with a song.
    for (int pos = Find(page, kSongMarker, 1); pos != -1; pos = Find(page, kSongMarker, pos + 1))
        ++job.nSongCount;
}

std::vector<SongEntry> ListSongs(const std::u16string& albumPage, int count)
{
    std::vector<SongEntry> songs;
    songs.reserve(count > 0 ? count : 0);
    int block = 0;  // so the first search starts at 1, as CountSongs counts
    for (int place = 0; place < count; ++place) {
        SongEntry& song = songs.emplace_back(NumberedSong(place));
        if (block != -1)
            block = Find(albumPage, kSongBlock, block + 1);
        if (block == -1)
            continue;
        song.strId = Mid(albumPage, block + kSongIdOffset, kSongIdLength);
        song.strPageUrl = SongPageAddress(song.strId);
    }
    return songs;
}

void ResolveListedSongs(AlbumJob& job, std::vector<SongEntry> songs, AlbumJobObserver* observer,
                        const AlbumJobOptions& options)
{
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
