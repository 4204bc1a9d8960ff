/*
 * Takes an album address through fetch, count, walk and report in one fixed sequence, and an early
 * return ends the job with a message instead of a report. The page's bytes serve the title and the
 * count first, then move into the walk. The job record passes from the count to the walk to the
 * report, and leaves in the result.
 */
#include "extract/AlbumRun.h"

#include "extract/AlbumTitle.h"
#include "extract/PageFetch.h"
#include "extract/PagePacing.h"
#include "extract/Report.h"
#include "extract/SongWalk.h"
#include "extract/UserTexts.h"

AlbumResult RunAlbumJob(const std::u16string& address, AlbumJobObserver* observer, const AlbumJobOptions& options)
{
    // The page's bytes as they came, never decoded whole: only the songs' ids and the title are.
    FetchedBytes page = FetchAlbumPage(address, PagePacing(options, observer, AlbumJobObserver::kAlbumPage),
                                       {options.requests, AlbumJobObserver::kAlbumPage});
    // Comes before the checks below, so the observer hears of a failed fetch too, as false.
    if (observer)
        observer->AlbumPageFetched(page.opened);
    if (!page.opened)
        return {.outcome = AlbumOutcome::PageNotFetched, .text = PageNotFetchedMessage(), .pageFailure = page.failure};
    if (page.text.empty())
        return {.outcome = AlbumOutcome::PageEmpty, .text = PageNotFetchedMessage(), .pageStatus = page.status};
    // Read before the walk takes page.text over; an album without songs still returns its title.
    std::optional<std::u16string> title = AlbumTitle(page.text);
    AlbumJob job;
    CountSongs(page.text, job);
    if (job.nSongCount == 0)
        return {.outcome = AlbumOutcome::NoSongs,
                .job = std::move(job),
                .text = NoSongsMessage(),
                .title = std::move(title),
                .pageStatus = page.status};
    if (options.songs)
        options.songs->AlbumListed(title);
    // Handed over: the walk lets the page go once its songs are listed.
    ResolveAllSongs(job, std::move(page.text), observer, options);
    // Must be built before the return below moves job into the result.
    std::u16string report = options.buildReport ? BuildReport(job) : std::u16string();
    return {
        .outcome = AlbumOutcome::Walked, .job = std::move(job), .text = std::move(report), .title = std::move(title)};
}
