#pragma once

#include <chrono>

// What the terminal front end lets its user choose about how an album job runs. The defaults are
// the window's way: one song after another, each new attempt at once after a failed one.
struct AlbumJobOptions {
    // Songs resolved at once. Above 1 the songs are resolved on that many threads; the job's
    // result does not depend on it.
    int jobs = 1;
    // The pause before each new attempt at an address that failed, for a service that asks for
    // a verification code after many requests in a short time.
    std::chrono::milliseconds retryWait{0};
};
