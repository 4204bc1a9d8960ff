#pragma once

#include <chrono>
#include <functional>
#include <memory>

#include "attempts/StartSpacing.h"
#include "extract/PageRequestListener.h"
#include "extract/SongKeeper.h"

// What the terminal front end lets its user choose about how an album job runs. The defaults are
// the window's way: one song after another, each new attempt at once after a failed one.
struct AlbumJobOptions {
    // Songs resolved at once. Above 1 the songs are resolved on that many threads; the job's
    // result does not depend on it.
    int jobs = 1;
    // The pause before each new attempt at an address that failed, for a service that asks for
    // a verification code after many requests in a short time.
    std::chrono::milliseconds retryWait{0};
    // Keeps the starts of the page requests (album pages and song pages, not files) apart, across
    // every thread and every job that shares it; none: each page is asked for as soon as it can be.
    std::shared_ptr<attempts::StartSpacing> pageStarts{};
    // The front end's part in the songs (which it sets aside, which it knows, what it does with
    // each resolved one); none: every song is resolved and nothing more is done with it.
    SongKeeper* songs = nullptr;
    // Hears of every request for a page and of every wait between attempts; none: no request is
    // measured.
    PageRequestListener* requests = nullptr;
    // Asked first, once for each listed song's number (from 1): false leaves the song out, with
    // no request, nothing told to the observer or the keeper; its place goes to job.unselected.
    // None: every song is in.
    std::function<bool(int number)> selectSong = nullptr;
    // The report (AlbumResult::text of a walked job), the window's edit box text. A front end that
    // writes the songs in a form of its own leaves it out: for a long album it is as large as the songs.
    bool buildReport = true;
};
