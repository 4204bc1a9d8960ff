#include "extract/SongWalk.h"

#include "extract/Settings.h"
#include "extract/SongResolver.h"
#include "extract/Text.h"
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

// Resolves one song into a new entry; false when it has no block or cannot be resolved.
bool ResolveSongAt(const std::u16string& albumPage, int block, int place, SongEntry& entry)
{
    entry.strNumber = FormatNumber(place + 1);
    if (block == -1)
        return false;
    entry.strId = Mid(albumPage, block + kIdOffset, kIdLength);
    entry.strPageUrl = SongPageAddress(entry.strId);
    return ResolveSong(entry.strName, entry.strLink, entry.strPageUrl);
}

}  // namespace

void CountSongs(const std::u16string& page, AlbumJob& job)
{
    // From 1: each search starts one past the last hit, taken as 0 at first; no page opens with a song.
    for (int pos = Find(page, kSongMarker, 1); pos != -1; pos = Find(page, kSongMarker, pos + 1))
        ++job.nSongCount;
}

void ResolveAllSongs(AlbumJob& job, const std::u16string& albumPage, AlbumJobObserver* observer)
{
    int block = 0;  // so the first search starts at 1, as CountSongs counts
    for (int place = 0; place < job.nSongCount; ++place) {
        if (observer)
            observer->SongStarted(place, job.nSongCount);
        // Blocks follow each other in page order: once one is missing, so are all after it.
        if (block != -1)
            block = Find(albumPage, kSongBlock, block + 1);
        SongEntry entry;
        const bool resolved = ResolveSongAt(albumPage, block, place, entry);
        if (resolved)
            job.songs.push_back(entry);
        else
            job.failed.push_back(place);
        if (observer)
            observer->SongFinished(place, job.nSongCount, resolved ? &job.songs.back() : nullptr);
    }
}
