// The attempt loop: how many attempts it makes for each run of outcomes, who is told of each
// retry, what ends it early, and the pauses between two attempts.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <optional>
#include <thread>
#include <tuple>
#include <vector>

#include "attempts/Attempts.h"
#include "attempts/StartSpacing.h"
#include "platform/net/TransferStop.h"
#include "tests/support/CaseName.h"

namespace {

using namespace std::chrono_literals;
using attempts::End;
using attempts::Outcome;
using Kind = Outcome::Kind;

struct LoopCase {
    const char* name;
    int maxAttempts;
    std::vector<Kind> outcomes;  // of attempt 1, 2, ...; the last again for any more
    // The job is given up once this attempt has been made, or while its retry is told of.
    std::optional<int> givenUpAfter;
    std::optional<int> givenUpWhileTold;
    End end;
    int attemptsMade;
    std::vector<int> told;  // the attempts the listener heard of
};

const LoopCase kLoopCases[] = {
    {"FirstAttemptDone", 26, {Kind::Done}, std::nullopt, std::nullopt, End::Done, 1, {}},
    {"DoneOnTheThird", 26, {Kind::Retry, Kind::Retry, Kind::Done}, std::nullopt, std::nullopt, End::Done, 3, {2, 3}},
    {"DoneOnTheLast", 3, {Kind::Retry, Kind::Retry, Kind::Done}, std::nullopt, std::nullopt, End::Done, 3, {2, 3}},
    {"EveryAttemptFails", 4, {Kind::Retry}, std::nullopt, std::nullopt, End::GaveUp, 4, {2, 3, 4}},
    {"OneAttemptOnly", 1, {Kind::Retry}, std::nullopt, std::nullopt, End::GaveUp, 1, {}},
    {"NoAttemptAllowed", 0, {Kind::Done}, std::nullopt, std::nullopt, End::GaveUp, 0, {}},
    {"GiveUpEndsAtOnce", 26, {Kind::Retry, Kind::GiveUp, Kind::Done}, std::nullopt, std::nullopt, End::GaveUp, 2, {2}},
    // No one hears of a retry that will not come.
    {"GivenUpBeforeAPause", 26, {Kind::Retry}, 2, std::nullopt, End::GaveUp, 2, {2}},
    {"GivenUpDuringAPause", 26, {Kind::Retry}, std::nullopt, 3, End::GaveUp, 2, {2, 3}},
};

class AttemptLoop : public testing::TestWithParam<LoopCase> {};

TEST_P(AttemptLoop, MakesTheAttemptsItsOutcomesAskFor)
{
    const LoopCase& c = GetParam();
    std::vector<int> told;
    bool givenUp = false;
    const attempts::Pacing pacing(
        0ms,
        [&](const attempts::Pause& pause) {
            told.push_back(pause.attempt);
            givenUp = givenUp || c.givenUpWhileTold == pause.attempt;
        },
        [&] { return givenUp; });
    std::vector<int> made;
    const End end = attempts::Make(c.maxAttempts, pacing, [&](int attempt) {
        made.push_back(attempt);
        givenUp = givenUp || c.givenUpAfter == attempt;
        const Kind kind = c.outcomes[std::min<std::size_t>(attempt, c.outcomes.size()) - 1];
        return kind == Kind::Done ? Outcome::Done() : kind == Kind::GiveUp ? Outcome::GiveUp() : Outcome::Retry();
    });
    EXPECT_EQ(end, c.end);
    std::vector<int> expectedMade;
    for (int attempt = 1; attempt <= c.attemptsMade; ++attempt)
        expectedMade.push_back(attempt);
    EXPECT_EQ(made, expectedMade);
    EXPECT_EQ(told, c.told);
}

INSTANTIATE_TEST_SUITE_P(Attempts, AttemptLoop, testing::ValuesIn(kLoopCases), CaseName());

using Clock = std::chrono::steady_clock;

// Only lower bounds: a loaded machine may wait longer, never shorter.
TEST(AttemptPauses, LongerPauseAskedByAnAttemptIsWaitedInstead)
{
    std::vector<Clock::time_point> times;
    const End end = attempts::Make(3, attempts::Pacing(20ms, {}), [&](int attempt) {
        times.push_back(Clock::now());
        return attempt == 1 ? Outcome::Retry(150ms) : attempt == 2 ? Outcome::Retry() : Outcome::Done();
    });
    EXPECT_EQ(end, End::Done);
    ASSERT_EQ(times.size(), 3u);
    EXPECT_GE(times[1] - times[0], 150ms);
    EXPECT_GE(times[2] - times[1], 20ms);
}

TEST(AttemptPauses, ShorterPauseAskedKeepsTheUsualOne)
{
    std::vector<Clock::time_point> times;
    const End end = attempts::Make(2, attempts::Pacing(100ms, {}), [&](int attempt) {
        times.push_back(Clock::now());
        return attempt == 1 ? Outcome::Retry(10ms) : Outcome::Done();
    });
    EXPECT_EQ(end, End::Done);
    ASSERT_EQ(times.size(), 2u);
    EXPECT_GE(times[1] - times[0], 100ms);
}

// The listener hears the wait each pause lasts, and whether it is the longer one an attempt asked
// for (what a server's Retry-After is told as) or the usual one.
TEST(AttemptPauses, ListenerHearsEachWaitAndWhetherItWasAsked)
{
    std::vector<std::tuple<int, std::chrono::milliseconds, bool>> heard;
    const End end = attempts::Make(
        4,
        attempts::Pacing(
            5ms, [&](const attempts::Pause& pause) { heard.emplace_back(pause.attempt, pause.wait, pause.asked); }),
        [&](int attempt) {
            return attempt == 1   ? Outcome::Retry(30ms)
                   : attempt == 2 ? Outcome::Retry(2ms)
                   : attempt == 3 ? Outcome::Retry()
                                  : Outcome::Done();
        });
    EXPECT_EQ(end, End::Done);
    const std::vector<std::tuple<int, std::chrono::milliseconds, bool>> expected{
        {2, 30ms, true}, {3, 5ms, false}, {4, 5ms, false}};
    EXPECT_EQ(heard, expected);
}

// The stop is for the whole process: each case runs in a child of its own.
class AttemptStop : public testing::Test {
protected:
    void SetUp() override { GTEST_FLAG_SET(death_test_style, "threadsafe"); }
};

// The listener still hears of the retry; the pause is cut short and no attempt follows.
TEST_F(AttemptStop, DuringThePauseEndsTheAttempts)
{
    EXPECT_EXIT(
        {
            std::vector<int> told;
            int made = 0;
            std::thread stopper([] {
                std::this_thread::sleep_for(100ms);
                net::StopEveryTransfer();
            });
            bool stopped = false;
            try {
                (void)attempts::Make(
                    26, attempts::Pacing(1h, [&](const attempts::Pause& pause) { told.push_back(pause.attempt); }),
                    [&](int) {
                        ++made;
                        return Outcome::Retry();
                    });
            } catch (const net::Stopped&) {
                stopped = true;
            }
            stopper.join();
            std::exit(stopped && made == 1 && told == std::vector<int>{2} ? 0 : 1);
        },
        testing::ExitedWithCode(0), "");
}

// A job given up while the program is stopped ends as stopped: the run's end comes first.
TEST_F(AttemptStop, OutweighsAJobGivenUp)
{
    EXPECT_EXIT(
        {
            net::StopEveryTransfer();
            int made = 0;
            bool stopped = false;
            try {
                (void)attempts::Make(26, attempts::Pacing(0ms, {}, [] { return true; }), [&](int) {
                    ++made;
                    return Outcome::Retry();
                });
            } catch (const net::Stopped&) {
                stopped = true;
            }
            std::exit(stopped && made == 1 ? 0 : 1);
        },
        testing::ExitedWithCode(0), "");
}

}  // namespace

// The starts handed out follow each other by the spacing, from the first, which need not wait; a
// random spacing keeps each between half and one and a half times it. No clock is waited for: the
// waits are read as handed out, all within a few milliseconds.
TEST(StartSpacing, HandsOutStartsTheSpacingApart)
{
    attempts::StartSpacing steady(std::chrono::milliseconds(10'000), false);
    EXPECT_EQ(steady.NextStart().count(), 0);
    for (long long start = 1; start <= 5; ++start) {
        const long long wait = steady.NextStart().count();
        EXPECT_LE(wait, start * 10'000);
        EXPECT_GT(wait, start * 10'000 - 1'000);
    }
}

TEST(StartSpacing, RandomSpacingStaysWithinHalfAndOneAndAHalf)
{
    attempts::StartSpacing random(std::chrono::milliseconds(10'000), true);
    long long before = random.NextStart().count();
    long long shortest = 1'000'000;
    long long longest = 0;
    for (int start = 0; start < 200; ++start) {
        const long long wait = random.NextStart().count();
        shortest = std::min(shortest, wait - before);
        longest = std::max(longest, wait - before);
        before = wait;
    }
    EXPECT_GE(shortest, 5'000 - 1'000);
    EXPECT_LE(longest, 15'000 + 1);
    // Drawn anew each time: 200 draws cover most of the range.
    EXPECT_LT(shortest, 6'000);
    EXPECT_GT(longest, 14'000);
}
