/*
 * Runs ForEachIndex with callbacks that record what happens to them, then checks the records once
 * it has returned. The callbacks share state with the test body through captured references, in
 * atomics wherever several workers may touch it. The first tests pin down coverage, the limit on
 * simultaneous calls, and the thread the calls run on. The rest throw from chosen indexes and
 * check which exception comes back, which calls still start, and what a running call learns from
 * its GivenUp argument. Where the order of events matters, the callbacks wait for one another
 * through flags instead of relying on timing.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "extract/ForEachIndex.h"
#include "tests/support/CaseName.h"

namespace {

struct CoverCase {
    const char* name;
    int count;
    int workers;
};

const CoverCase kCovers[] = {
    {"NothingToDo", 0, 4},
    {"OneWorker", 7, 1},
    {"FewerIndexesThanWorkers", 3, 8},
    {"MoreIndexesThanWorkers", 50, 4},
    {"AsManyAsTheLargestChoice", 16, 16},
};

class EveryIndex : public testing::TestWithParam<CoverCase> {};

TEST_P(EveryIndex, IsCalledOnceAndNoMoreAtATimeThanWorkers)
{
    const CoverCase& c = GetParam();
    // Sized once here, since atomics cannot be moved by a growing vector. A count of 0 gives an
    // empty vector, so the check loop below does nothing.
    std::vector<std::atomic<int>> calls(static_cast<std::size_t>(c.count));
    std::atomic<int> running = 0;
    std::atomic<int> mostRunning = 0;
    ForEachIndex(c.count, c.workers, [&](int index, const attempts::GivenUp&) {
        // The new value includes this call, so a lone worker sees 1.
        const int now = ++running;
        // Raises the maximum without a lock. A failed exchange reloads seen: with now at 3 and
        // another thread having just stored 4, seen becomes 4 and the loop ends.
        for (int seen = mostRunning; now > seen && !mostRunning.compare_exchange_weak(seen, now);) {
        }
        // Yields while still counted as running, which gives other workers a chance to overlap
        // with this call.
        std::this_thread::yield();
        ++calls[static_cast<std::size_t>(index)];
        --running;
    });
    for (int index = 0; index < c.count; ++index)
        EXPECT_EQ(calls[static_cast<std::size_t>(index)], 1) << "index " << index;
    // An upper bound only, as quick calls may never overlap at all.
    EXPECT_LE(mostRunning, c.workers);
}

INSTANTIATE_TEST_SUITE_P(ForEachIndex, EveryIndex, testing::ValuesIn(kCovers), CaseName());

TEST(ForEachIndex, OneWorkerRunsInOrderOnTheCallingThread)
{
    const std::thread::id caller = std::this_thread::get_id();
    // A plain vector without a lock will do, because the single worker is the calling thread
    // itself.
    std::vector<int> order;
    ForEachIndex(5, 1, [&](int index, const attempts::GivenUp&) {
        EXPECT_EQ(std::this_thread::get_id(), caller);
        order.push_back(index);
    });
    EXPECT_EQ(order, (std::vector<int>{0, 1, 2, 3, 4}));
}

TEST(ForEachIndex, SeveralWorkersRunOffTheCallingThread)
{
    const std::thread::id caller = std::this_thread::get_id();
    std::atomic<int> onCaller = 0;
    ForEachIndex(6, 3,
                 [&](int, const attempts::GivenUp&) { onCaller += std::this_thread::get_id() == caller ? 1 : 0; });
    EXPECT_EQ(onCaller, 0);
}

TEST(ForEachIndex, OneWorkerStopsAtTheFirstFailure)
{
    std::vector<int> called;
    EXPECT_THROW(ForEachIndex(6, 1,
                              [&](int index, const attempts::GivenUp&) {
                                  // Recorded before the throw, so the failing index 2 appears in
                                  // the expected list while 3 to 5 do not.
                                  called.push_back(index);
                                  if (index == 2)
                                      throw std::runtime_error("two");
                              }),
                 std::runtime_error);
    EXPECT_EQ(called, (std::vector<int>{0, 1, 2}));
}

// Index 5 fails at once; index 1 fails only after it, so its failure comes second in time. The
// one rethrown is still index 1's, as one worker, going in order, would have met it first.
TEST(ForEachIndex, LowestFailingIndexWinsWhateverFailsFirst)
{
    std::atomic<bool> fiveFailed = false;
    try {
        // One worker for each index, so index 1 spinning in its loop cannot keep index 5 from
        // getting a thread.
        ForEachIndex(8, 8, [&](int index, const attempts::GivenUp&) {
            if (index == 5) {
                // Set before the throw, since nothing after it would run and index 1 would spin
                // forever.
                fiveFailed = true;
                throw std::runtime_error("five");
            }
            if (index == 1) {
                while (!fiveFailed)
                    std::this_thread::yield();
                throw std::runtime_error("one");
            }
        });
        ADD_FAILURE() << "nothing thrown";
    } catch (const std::runtime_error& error) {
        // Both failures have the same type, so the message is what tells them apart.
        EXPECT_STREQ(error.what(), "one");
    }
}

// Index 2 fails while 1 and 3 are under way: 3 is told that its work is lost, 1 is not, since
// one worker would have finished it before meeting the failure.
TEST(ForEachIndex, CallsAboveAFailureAreToldTheyAreGivenUp)
{
    std::atomic<int> started = 0;
    std::atomic<bool> oneToldGivenUp = false;
    std::atomic<bool> threeToldGivenUp = false;
    std::atomic<bool> threeEnded = false;
    EXPECT_THROW(ForEachIndex(4, 4,
                              [&](int index, const attempts::GivenUp& givenUp) {
                                  ++started;
                                  if (index == 2) {
                                      // Holds the failure back until all four calls are under way.
                                      // This needs four workers: with fewer, started would never
                                      // reach 4.
                                      while (started < 4)
                                          std::this_thread::yield();
                                      throw std::runtime_error("two");
                                  }
                                  if (index == 3) {
                                      // Bounded, so that a fault fails the test rather than hanging it.
                                      for (int turn = 0; turn < 100'000'000 && !threeToldGivenUp; ++turn)
                                          threeToldGivenUp = givenUp();
                                      // Set even when the bound runs out, so that index 1 is
                                      // released and the test can end.
                                      threeEnded = true;
                                  }
                                  if (index == 1) {
                                      // Asks only after index 3 has finished, by which time the
                                      // failure is known. An earlier false could merely mean that
                                      // nothing had failed yet.
                                      while (!threeEnded)
                                          std::this_thread::yield();
                                      oneToldGivenUp = givenUp();
                                  }
                              }),
                 std::runtime_error);
    EXPECT_TRUE(threeToldGivenUp);
    EXPECT_FALSE(oneToldGivenUp);
}

TEST(ForEachIndex, NoIndexStartsAfterAFailure)
{
    // With 1000 indexes to hand out, workers that carried on after a failure would soon push this
    // past 2.
    std::atomic<int> calls = 0;
    EXPECT_THROW(ForEachIndex(1000, 2,
                              [&](int, const attempts::GivenUp&) {
                                  ++calls;
                                  throw std::runtime_error("every call fails");
                              }),
                 std::runtime_error);
    // Each worker starts at most the one call it took before the first failure was recorded.
    EXPECT_LE(calls, 2);
}

}  // namespace
