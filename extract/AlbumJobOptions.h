#pragma once

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "attempts/GivenUp.h"
#include "attempts/StartSpacing.h"
#include "extract/AlbumJob.h"
#include "extract/PageRequestListener.h"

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
    // Runs on the thread that resolved a song, right after, before that thread takes another song
    // (`songCount` songs in all): the terminal front end hands the song to the threads that save
    // the files there, so that files are fetched while later songs are still being resolved. What
    // it throws ends the job as a failed song page read would.
    std::function<void(const SongEntry& song, int songCount, const attempts::GivenUp& givenUp)> songResolved{};
    // Runs once the album page's songs are counted, before they are listed and resolved, with the album's
    // title (AlbumTitle): the terminal front end writes it into the files that songResolved saves.
    std::function<void(const std::optional<std::u16string>& title)> albumListed{};
    // Hears of every request for a page and of every wait between attempts; none: no request is
    // measured.
    PageRequestListener* requests = nullptr;
    // Asked once for each listed song, on the job's thread, before any song is resolved; the song
    // has its number, its id and its page address. True sets it aside: no request is made for its
    // page, it goes to job.skipped and the observer hears SongSkipped. None: every song is resolved.
    std::function<bool(const SongEntry& song)> skipSong = nullptr;
    // Asked first, once for each listed song's number (from 1): false leaves the song out, with
    // no request and nothing told to the observer; its place goes to job.unselected. None: every
    // song is in.
    std::function<bool(int number)> selectSong = nullptr;
    // Asked for each song to resolve (`songCount` songs in all), on the thread that would resolve
    // it, before any request for its page: true when the front end knows the song already and has
    // filled in its name and link, as its page gave them to an earlier run. The song then counts
    // as resolved, without a request, as if its page had just been read. None: every page is
    // asked for.
    std::function<bool(SongEntry& song, int songCount)> knownSong = nullptr;
    // The report (AlbumResult::text of a walked job), the window's edit box text. A front end that
    // writes the songs in a form of its own leaves it out: for a long album it is as large as the songs.
    bool buildReport = true;
};
