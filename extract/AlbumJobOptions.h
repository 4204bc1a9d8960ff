#pragma once

#include <chrono>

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
    // The front end's part in the songs (which it sets aside, which it knows, what it does with
    // each resolved one); none: every song is resolved and nothing more is done with it.
    SongKeeper* songs = nullptr;
    // Hears of every request for a page and of every wait between attempts; none: no request is
    // measured.
    PageRequestListener* requests = nullptr;
    // The report (AlbumResult::text of a walked job), the window's edit box text. A front end that
    // writes the songs in a form of its own leaves it out: for a long album it is as large as the songs.
    bool buildReport = true;
};
