#pragma once

#include <condition_variable>
#include <cstddef>
#include <exception>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

#include "attempts/GivenUp.h"
#include "extract/AlbumJob.h"

namespace cli {

// The resolved songs waiting for their files, and the threads that save them, so that a song's
// page never holds up a file: the resolvers hand each song over and go on to the next page while
// up to `savers` files are fetched, the lowest place first. A resolver waits only while `ahead`
// songs wait already, which bounds what is held. When a save throws, no further save starts, the
// saves of higher places under way are given up, and the exception of the lowest place is
// rethrown: to the next resolver that hands a song over, and by Finish. With no savers, each song
// is saved on the thread that hands it over, before Add returns.
class SaveQueue {
public:
    using Work = std::function<void(const SongEntry& song, int songCount, const attempts::GivenUp& givenUp)>;

    SaveQueue(int savers, std::size_t ahead, Work save);
    ~SaveQueue();
    SaveQueue(const SaveQueue&) = delete;
    SaveQueue& operator=(const SaveQueue&) = delete;

    // From any resolver; rethrows a save's failure instead of taking the song.
    void Add(const SongEntry& song, int songCount);
    // Once every song is handed over, by the thread that ran the job: waits for the last file and
    // rethrows a save's failure.
    void Finish();
    // When the job ended otherwise, once no resolver hands songs over: drops the songs not begun,
    // gives up the saves under way and waits for them. The destructor does it too.
    void Abandon();

private:
    struct Waiting {
        SongEntry song;
        int songCount = 0;
    };

    void Serve();
    bool GivenUp(int place);
    // Sets `flag` for the savers to see, then waits for every saver to end.
    void EndSavers(bool& flag);

    const int m_savers;
    const std::size_t m_ahead;
    const Work m_save;
    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::vector<Waiting> m_waiting;  // a heap, the lowest place on top
    bool m_closed = false;  // no more songs come
    bool m_abandoned = false;
    int m_failedPlace = 0;
    std::exception_ptr m_failure;
    std::vector<std::jthread> m_threads;
};

}  // namespace cli
