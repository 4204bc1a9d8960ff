#pragma once

#include <exception>
#include <optional>
#include <string>

#include "extract/AlbumJob.h"
#include "extract/AlbumJobObserver.h"
#include "extract/AlbumJobOptions.h"

// How an album job ended. Only a walked job has counted songs; the others end with a message.
enum class AlbumOutcome {
    PageNotFetched,  // the address never opened
    PageEmpty,  // it opened with an empty body
    NoSongs,  // the page holds no song
    Walked,  // every song was tried: job.songs and job.failed hold them
};

struct AlbumResult {
    AlbumOutcome outcome = AlbumOutcome::PageNotFetched;
    AlbumJob job{};
    // What replaces the address: the report (empty when AlbumJobOptions::buildReport is false), or
    // the message for the outcome.
    std::u16string text{};
    std::optional<std::u16string> title{};  // the album page's <title>, none when it has none
    // What the message for the outcome leaves out, for a front end that tells more: why the page
    // never opened (the last attempt's CInternetException), and the HTTP status it opened with.
    std::exception_ptr pageFailure{};
    int pageStatus = 0;
};

// One whole album job, as the download button runs it: fetch the album page, count, walk and
// report. The observer hears when the album page came, so that its front end can show the wait
// message before the songs are walked. Internet errors other than an address that cannot be opened
// propagate. The album page is fetched alone; then the songs are resolved as `options` say.
AlbumResult RunAlbumJob(const std::u16string& address, AlbumJobObserver* observer = nullptr,
                        const AlbumJobOptions& options = {});
