#include "extract/AlbumRun.h"

#include "extract/AlbumTitle.h"
#include "extract/PageFetch.h"
#include "extract/PagePacing.h"
#include "extract/Report.h"
#include "extract/SongWalk.h"
#include "extract/UserTexts.h"

AlbumResult RunAlbumJob(const std::u16string& address, AlbumJobObserver* observer, const AlbumJobOptions& options)
{
    FetchedPage page = FetchAlbumPageWithRetries(address, PagePacing(options, observer, AlbumJobObserver::kAlbumPage),
                                                 {options.requests, AlbumJobObserver::kAlbumPage});
    if (observer)
        observer->AlbumPageFetched(page.opened);
    if (!page.opened)
        return {AlbumOutcome::PageNotFetched, {}, PageNotFetchedMessage(), std::nullopt};
    if (page.text.empty())
        return {AlbumOutcome::PageEmpty, {}, PageNotFetchedMessage(), std::nullopt};
    std::optional<std::u16string> title = AlbumTitle(page.text);
    AlbumJob job;
    CountSongs(page.text, job);
    if (job.nSongCount == 0)
        return {AlbumOutcome::NoSongs, std::move(job), NoSongsMessage(), std::move(title)};
    // The page is let go once its songs are listed: for a long album it is the largest thing held.
    std::vector<SongEntry> songs = ListSongs(page.text, job.nSongCount);
    std::u16string().swap(page.text);
    if (options.albumListed)
        options.albumListed(title);
    ResolveListedSongs(job, std::move(songs), observer, options);
    std::u16string report = BuildReport(job);
    return {AlbumOutcome::Walked, std::move(job), std::move(report), std::move(title)};
}
