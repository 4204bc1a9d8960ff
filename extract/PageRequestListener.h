#pragma once

#include <chrono>

#include "extract/AlbumJobObserver.h"
#include "platform/net/RequestRecord.h"

// Hears of every request the album job makes for a page, and of every wait before a new attempt,
// for a person who wants to see what the job does (sorvane-cli --verbose). It comes with the job's
// options rather than being set for the whole process, so that a job without one measures nothing
// and each job tells only its own listener. Calls come from the threads that resolve songs,
// several at once.
class PageRequestListener {
public:
    virtual ~PageRequestListener() = default;
    // A request for the page at `place` (AlbumJobObserver::kAlbumPage: the album page) ended.
    virtual void PageRequestEnded(int place, const net::AttemptRecord& attempt) = 0;
    // Attempt number `attempt` at that page follows once `wait` is over.
    virtual void PageRetryWait(int place, int attempt, std::chrono::milliseconds wait) = 0;
    // Attempt number `attempt` at that page starts once `wait` is over, kept apart from the request
    // before it (AlbumJobOptions::pageStarts).
    virtual void PagePaused(int place, int attempt, std::chrono::milliseconds wait) = 0;
};

// Who hears of the requests for one page: the job's listener, told the page's place. Without a
// listener no one does, and no request is measured.
struct PageRequests {
    PageRequestListener* listener = nullptr;
    int place = AlbumJobObserver::kAlbumPage;
};
