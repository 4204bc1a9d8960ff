#include "extract/SongWalk.h"

#include <vector>

#include "extract/ForEachIndex.h"
#include "extract/LockedObserver.h"
#include "extract/Settings.h"
#include "extract/SongResolver.h"
#include "extract/Text.h"
#include "platform/net/Transport.h"
#include "text/PercentEncoding.h"

namespace {

constexpr std::u16string_view kSongMarker = u"/music/images/download_icon.gif";
constexpr std::u16string_view kSongBlock = u"<tbody id=";
// The id starts after the marker and the opening quote of its value.
constexpr int kIdOffset = static_cast<int>(kSongBlock.size()) + 1;
constexpr int kIdLength = 17;

std::u16string SongPageAddress(const std::u16string& id)
{
    return std::u16string(kServiceBaseUrl) + u"/music/top100/musicdownload?id=" + text::PercentEncode(id);
}

// Every counted song with its number and, when it has a block, its id and page address. A song
// without a block keeps an empty page address: it fails without a request.
std::vector<SongEntry> ListSongs(const std::u16string& albumPage, int count)
{
    std::vector<SongEntry> songs(count);
    int block = 0;  // so the first search starts at 1, as CountSongs counts
    for (int place = 0; place < count; ++place) {
        SongEntry& song = songs[place];
        song.strNumber = FormatNumber(place + 1);
        // Blocks follow each other in page order: once one is missing, so are all after it.
        if (block != -1)
            block = Find(albumPage, kSongBlock, block + 1);
        if (block == -1)
            continue;
        song.strId = Mid(albumPage, block + kIdOffset, kIdLength);
        song.strPageUrl = SongPageAddress(song.strId);
    }
    return songs;
}

bool Resolve(SongEntry& song, const RetryPacing& pacing)
{
    return !song.strPageUrl.empty() && ResolveSong(song.strName, song.strLink, song.strPageUrl, pacing);
}

}  // namespace

void CountSongs(const std::u16string& page, AlbumJob& job)
{
    // From 1: each search starts one past the last hit, taken as 0 at first; no page opens with a song.
    for (int pos = Find(page, kSongMarker, 1); pos != -1; pos = Find(page, kSongMarker, pos + 1))
        ++job.nSongCount;
}

void ResolveAllSongs(AlbumJob& job, const std::u16string& albumPage, AlbumJobObserver* observer,
                     const AlbumJobOptions& options)
{
    const int count = job.nSongCount;
    if (count <= 0)
        return;
    std::vector<SongEntry> songs = ListSongs(albumPage, count);
    std::vector<char> resolved(songs.size(), 0);  // not vector<bool>: each worker writes its own element
    LockedObserver told(observer);
    if (options.jobs > 1)
        net::PrepareForThreads();
    ForEachIndex(count, options.jobs, [&](int place) {
        told.SongStarted(place, count);
        const RetryPacing pacing(options.retryWait,
                                 [&told, place](int attempt) { told.RetryScheduled(place, attempt, kMaxAttempts); });
        SongEntry& song = songs[place];
        resolved[place] = Resolve(song, pacing);
        told.SongFinished(place, count, resolved[place] ? &song : nullptr);
    });
    for (int place = 0; place < count; ++place) {
        if (resolved[place])
            job.songs.push_back(std::move(songs[place]));
        else
            job.failed.push_back(place);
    }
}
