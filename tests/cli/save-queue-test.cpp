// The line between the resolvers and the savers: every song saved once, the lowest place first,
// never more waiting than allowed nor more saves at once than savers; a save that throws ends
// both sides with the failure of the lowest place.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <mutex>
#include <set>
#include <stdexcept>
#include <thread>
#include <vector>

#include "cli/SaveQueue.h"
#include "extract/ForEachIndex.h"

namespace {

using namespace std::chrono_literals;

SongEntry Song(int place)
{
    return NumberedSong(place);
}

// Whatever was saved, and the most saves under way at once.
struct Saves {
    std::mutex mutex;
    std::vector<int> places;
    std::atomic<int> underWay = 0;
    std::atomic<int> mostAtOnce = 0;

    void Save(int place)
    {
        const int now = ++underWay;
        for (int most = mostAtOnce; now > most && !mostAtOnce.compare_exchange_weak(most, now);) {
        }
        std::this_thread::sleep_for(1ms);
        {
            const std::scoped_lock lock(mutex);
            places.push_back(place);
        }
        --underWay;
    }
};

TEST(SaveQueueTest, SavesEverySongOnceWithAtMostTheSaversAtOnce)
{
    Saves saves;
    cli::SaveQueue queue(3, 4, [&](const SongEntry& song, int count, const attempts::GivenUp& givenUp) {
        EXPECT_EQ(count, 200);
        EXPECT_FALSE(givenUp());
        saves.Save(song.nPlace);
    });
    ForEachIndex(200, 3, [&](int index, const attempts::GivenUp&) { queue.Add(Song(index), 200); });
    queue.Finish();
    EXPECT_EQ(std::set<int>(saves.places.begin(), saves.places.end()).size(), 200u);
    EXPECT_EQ(saves.places.size(), 200u);
    EXPECT_LE(saves.mostAtOnce, 3);
    EXPECT_GE(saves.mostAtOnce, 2) << "the savers work side by side";
}

// The resolvers hand songs over faster than one saver takes them: they wait once `ahead` songs
// wait, and the saver always takes the lowest place waiting.
TEST(SaveQueueTest, ResolversWaitWhileTheLineIsFullAndTheLowestPlaceGoesFirst)
{
    std::atomic<bool> release = false;
    std::vector<int> order;
    cli::SaveQueue queue(1, 3, [&](const SongEntry& song, int, const attempts::GivenUp&) {
        while (!release)
            std::this_thread::sleep_for(1ms);
        order.push_back(song.nPlace);
    });
    queue.Add(Song(0), 9);  // taken by the saver, which holds it until released
    std::this_thread::sleep_for(20ms);
    for (int place : {5, 3, 4})
        queue.Add(Song(place), 9);
    std::atomic<bool> added = false;
    std::jthread resolver([&] {
        queue.Add(Song(1), 9);
        added = true;
    });
    std::this_thread::sleep_for(50ms);
    EXPECT_FALSE(added) << "a fourth song waited beside three";
    release = true;
    resolver.join();
    EXPECT_TRUE(added);
    queue.Finish();
    ASSERT_EQ(order.size(), 5u);
    EXPECT_EQ(order[0], 0);
    EXPECT_EQ(order[1], 3) << "the lowest of 5, 3 and 4, which waited when the saver was free again";
    EXPECT_EQ(std::set<int>(order.begin(), order.end()), (std::set<int>{0, 1, 3, 4, 5}));
}

TEST(SaveQueueTest, NoSaverSavesOnTheThreadThatHandsTheSongOver)
{
    const std::thread::id caller = std::this_thread::get_id();
    int saved = 0;
    cli::SaveQueue queue(0, 1, [&](const SongEntry&, int, const attempts::GivenUp&) {
        EXPECT_EQ(std::this_thread::get_id(), caller);
        ++saved;
    });
    queue.Add(Song(0), 2);
    EXPECT_EQ(saved, 1) << "before Add returned";
    queue.Add(Song(1), 2);
    queue.Finish();
    EXPECT_EQ(saved, 2);
}

// A disk error at one place: no save starts afterwards, the higher places under way are given up,
// the next song handed over meets the failure, and Finish rethrows it.
TEST(SaveQueueTest, FailureEndsBothSidesWithTheLowestPlacesException)
{
    std::atomic<bool> fiveUnderWay = false;
    std::atomic<bool> fiveGivenUp = false;
    std::atomic<bool> fourThrown = false;
    std::atomic<int> startedAfter = 0;  // saves begun once 4 had thrown
    cli::SaveQueue queue(3, 2, [&](const SongEntry& song, int, const attempts::GivenUp& givenUp) {
        startedAfter += fourThrown ? 1 : 0;
        const auto giveUp = std::chrono::steady_clock::now() + 2s;
        if (song.nPlace == 4) {
            while (!fiveUnderWay && std::chrono::steady_clock::now() < giveUp)
                std::this_thread::sleep_for(1ms);
            fourThrown = true;
            throw std::runtime_error("disk 4");
        }
        if (song.nPlace == 5) {
            fiveUnderWay = true;
            while (!givenUp() && std::chrono::steady_clock::now() < giveUp)
                std::this_thread::sleep_for(1ms);
            fiveGivenUp = givenUp();
            throw std::runtime_error("disk 5");  // later than 4's, and of a higher place
        }
        std::this_thread::sleep_for(5ms);  // longer than a throw takes to reach the queue
    });
    EXPECT_THROW(
        {
            for (int place = 0; place < 1000; ++place)
                queue.Add(Song(place), 1000);
        },
        std::runtime_error);
    try {
        queue.Finish();
        ADD_FAILURE() << "Finish did not rethrow";
    } catch (const std::runtime_error& error) {
        EXPECT_STREQ(error.what(), "disk 4");
    }
    EXPECT_TRUE(fiveGivenUp);
    // The one saver that was neither 4's nor 5's may have taken a song just as 4 threw.
    EXPECT_LE(startedAfter, 1) << "saves went on after the failure";
}

// A job that ends by an exception of its own leaves the queue unfinished: the saves under way are
// given up and the songs not begun are dropped, within a moment.
TEST(SaveQueueTest, QueueLeftUnfinishedGivesUpWhatIsUnderWay)
{
    std::atomic<int> saved = 0;
    const auto start = std::chrono::steady_clock::now();
    {
        cli::SaveQueue queue(2, 8, [&](const SongEntry&, int, const attempts::GivenUp& givenUp) {
            const auto giveUp = std::chrono::steady_clock::now() + 5s;
            while (!givenUp() && std::chrono::steady_clock::now() < giveUp)
                std::this_thread::sleep_for(1ms);
            ++saved;
        });
        for (int place = 0; place < 8; ++place)
            queue.Add(Song(place), 8);
        std::this_thread::sleep_for(20ms);
    }
    EXPECT_LT(std::chrono::steady_clock::now() - start, 2s);
    EXPECT_EQ(saved, 2) << "only the two under way";
}

}  // namespace
