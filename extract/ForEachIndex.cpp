#include "extract/ForEachIndex.h"

#include <algorithm>
#include <exception>
#include <mutex>
#include <thread>
#include <vector>

namespace {

// The indexes still to start, and the first failure among the calls made.
class Schedule {
public:
    explicit Schedule(int count) : m_count(count), m_failedIndex(count) {}

    // The next index to start, or -1 once all have started or a call has failed.
    int Next()
    {
        const std::scoped_lock lock(m_mutex);
        return m_failure || m_next == m_count ? -1 : m_next++;
    }

    // Whether a call of a lower index than `index` has failed.
    bool GivenUp(int index)
    {
        const std::scoped_lock lock(m_mutex);
        return index > m_failedIndex;
    }

    void Failed(int index, std::exception_ptr failure)
    {
        const std::scoped_lock lock(m_mutex);
        if (index < m_failedIndex) {
            m_failedIndex = index;
            m_failure = std::move(failure);
        }
    }

    // Once every worker has ended.
    void RethrowFailure() const
    {
        if (m_failure)
            std::rethrow_exception(m_failure);
    }

private:
    std::mutex m_mutex;
    const int m_count;
    int m_next = 0;
    int m_failedIndex;
    std::exception_ptr m_failure;
};

}  // namespace

void ForEachIndex(int count, int workers, const std::function<void(int index, const attempts::GivenUp& givenUp)>& work)
{
    if (workers <= 1) {
        // One call at a time: none is under way when another fails.
        const attempts::GivenUp never = [] { return false; };
        for (int index = 0; index < count; ++index)
            work(index, never);
        return;
    }
    Schedule schedule(count);
    {
        std::vector<std::jthread> threads;
        for (int worker = 0; worker < std::min(workers, count); ++worker) {
            threads.emplace_back([&schedule, &work] {
                for (int index = schedule.Next(); index != -1; index = schedule.Next()) {
                    const attempts::GivenUp givenUp = [&schedule, index] { return schedule.GivenUp(index); };
                    try {
                        work(index, givenUp);
                    } catch (...) {
                        schedule.Failed(index, std::current_exception());
                    }
                }
            });
        }
    }  // joins every worker
    schedule.RethrowFailure();
}
