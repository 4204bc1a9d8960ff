/*
 * Passes songs from Add to a set number of saver threads through a heap, both ends bounded and
 * guarded by one mutex. Add pushes and each saver's Serve loop pops, and since both wait on the
 * same condition variable, changes are announced with notify_all. Finish lets the savers drain the
 * heap, while Abandon makes them leave it.
 */
#include "cli/SaveQueue.h"

#include <algorithm>

namespace cli {
namespace {

// For std::push_heap, whose top is the greatest: the lowest place counts as the greatest.
template <typename Waiting>
bool LaterPlace(const Waiting& one, const Waiting& other)
{
    return one.song.nPlace > other.song.nPlace;
}

}  // namespace

// `ahead` is at least 1, because with 0 the size test in Add could never let a song in.
SaveQueue::SaveQueue(int savers, std::size_t ahead, Work save)
    : m_savers(std::max(savers, 0)), m_ahead(std::max<std::size_t>(ahead, 1)), m_save(std::move(save))
{
}

SaveQueue::~SaveQueue()
{
    Abandon();
}

void SaveQueue::Abandon()
{
    EndSavers(m_abandoned);
}

void SaveQueue::EndSavers(bool& flag)
{
    {
        const std::scoped_lock lock(m_mutex);
        flag = true;
        m_changed.notify_all();
    }
    // Joined without the lock, which the savers need to leave their wait. A thread joined by an
    // earlier call is skipped, as when the destructor follows Finish.
    for (std::jthread& thread : m_threads)
        if (thread.joinable())
            thread.join();
}

void SaveQueue::Add(const SongEntry& song, int songCount)
{
    if (m_savers == 0) {
        m_save(song, songCount, [] { return false; });
        return;
    }
    std::unique_lock lock(m_mutex);
    // The savers start with the first song: an album that lists none costs no thread.
    while (static_cast<int>(m_threads.size()) < m_savers)
        m_threads.emplace_back([this] { Serve(); });
    m_changed.wait(lock, [this] { return m_waiting.size() < m_ahead || m_failure || m_abandoned; });
    if (m_failure)
        std::rethrow_exception(m_failure);
    m_waiting.push_back({song, songCount});
    std::push_heap(m_waiting.begin(), m_waiting.end(), LaterPlace<Waiting>);
    m_changed.notify_all();
}

void SaveQueue::Finish()
{
    EndSavers(m_closed);
    if (m_failure)
        std::rethrow_exception(m_failure);
}

void SaveQueue::Serve()
{
    std::unique_lock lock(m_mutex);
    for (;;) {
        m_changed.wait(lock, [this] { return !m_waiting.empty() || m_closed || m_failure || m_abandoned; });
        // Closing alone does not end a saver while songs wait; a failure or abandoning does.
        if (m_waiting.empty() || m_failure || m_abandoned)
            return;
        std::pop_heap(m_waiting.begin(), m_waiting.end(), LaterPlace<Waiting>);
        const Waiting next = std::move(m_waiting.back());
        m_waiting.pop_back();
        m_changed.notify_all();  // room for a resolver
        lock.unlock();
        const int place = next.song.nPlace;
        std::exception_ptr failure;
        try {
            m_save(next.song, next.songCount, [this, place] { return GivenUp(place); });
        } catch (...) {
            failure = std::current_exception();
        }
        lock.lock();
        // If place 5 fails, place 7 is given up but place 2 goes on, and its own later failure
        // replaces 5's.
        if (failure && (!m_failure || place < m_failedPlace)) {
            m_failure = failure;
            m_failedPlace = place;
            m_changed.notify_all();
        }
    }
}

bool SaveQueue::GivenUp(int place)
{
    const std::scoped_lock lock(m_mutex);
    return m_abandoned || (m_failure && m_failedPlace < place);
}

}  // namespace cli
