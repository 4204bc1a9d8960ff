// The stall clock: when a transfer that receives nothing counts as stalled, and what holds the
// clock back.
#include <gtest/gtest.h>

#include <curl/curl.h>

#include <chrono>
#include <functional>
#include <string>
#include <thread>

#include "platform/net/StallClock.h"
#include "tests/support/CaseName.h"

namespace {

using namespace std::chrono_literals;

// Sleeps last at least as long as asked, so 40 ms is always past the 20 ms limit. Cases where
// timing alone must not cause a stall use an hour instead, which a slow machine will not reach.
constexpr auto kShort = 20ms;
constexpr auto kPastShort = 40ms;

struct ClockCase {
    const char* name;
    std::chrono::milliseconds timeout;
    // Run on a fresh clock before it is asked anything, so each case starts unconnected.
    std::function<void(net::StallClock&)> steps;
    bool connected;
    bool stalled;
};

const ClockCase kClockCases[] = {
    // Until connected, the connect time-out governs.
    {"NeverConnected", kShort, [](net::StallClock&) { std::this_thread::sleep_for(kPastShort); }, false, false},
    {"SilentPastTheTimeOut", kShort,
     [](net::StallClock& clock) {
         clock.Connected();
         std::this_thread::sleep_for(kPastShort);
     },
     true, true},
    {"SilentBeforeConnectingCountsFromTheConnection", 1h,
     [](net::StallClock& clock) {
         std::this_thread::sleep_for(kPastShort);
         clock.Connected();
     },
     true, false},
    {"HeldBackPastTheTimeOut", kShort,
     [](net::StallClock& clock) {
         clock.Connected();
         // The 40 ms of silence that follow are twice the limit, yet must not count while the
         // clock is held.
         clock.Hold();
         std::this_thread::sleep_for(kPastShort);
     },
     true, false},
    {"SilentAgainAfterTheHold", kShort,
     [](net::StallClock& clock) {
         clock.Connected();
         clock.Hold();
         std::this_thread::sleep_for(kPastShort);
         // Ends the hold and starts the count afresh; the second sleep, not the first, makes the
         // stall.
         clock.Moved();
         std::this_thread::sleep_for(kPastShort);
     },
     true, true},
    {"SomethingJustArrived", 1h,
     [](net::StallClock& clock) {
         clock.Connected();
         clock.Moved();
     },
     true, false},
};

class StallClockCases : public testing::TestWithParam<ClockCase> {};

TEST_P(StallClockCases, TellWhetherTheTransferStalled)
{
    const ClockCase& c = GetParam();
    net::StallClock clock(c.timeout);
    c.steps(clock);
    EXPECT_EQ(clock.IsConnected(), c.connected);
    EXPECT_EQ(clock.Stalled(), c.stalled);
    // Asked after Stalled(), whose verdict it has to repeat.
    EXPECT_EQ(clock.HasStalled(), c.stalled);
}

INSTANTIATE_TEST_SUITE_P(Stall, StallClockCases, testing::ValuesIn(kClockCases), CaseName());

// What arrives after the time-out comes too late: a stalled transfer stays stalled.
TEST(StallClock, StalledStaysStalled)
{
    net::StallClock clock(kShort);
    clock.Connected();
    std::this_thread::sleep_for(kPastShort);
    // Asked before Moved(), so that the late arrival meets a stall already found.
    ASSERT_TRUE(clock.Stalled());
    clock.Moved();
    EXPECT_TRUE(clock.Stalled());
    EXPECT_TRUE(clock.HasStalled());
}

// Arrivals keep a transfer alive however long it runs.
TEST(StallClock, ArrivalsKeepTheClockFromRunningOut)
{
    const auto timeout = 200ms;
    net::StallClock clock(timeout);
    clock.Connected();
    // Four waits of 100 ms add up to 400 ms, twice the time-out. Counted from the connection
    // alone, the silence would reach the limit in the second round.
    for (int i = 0; i < 4; ++i) {
        // Taken before Moved(), so the time measured below is no shorter than the silence the
        // clock has counted by then.
        const auto moved = std::chrono::steady_clock::now();
        clock.Moved();
        std::this_thread::sleep_for(timeout / 2);
        // Only a machine too loaded to wake within the time-out could see a stall here.
        if (std::chrono::steady_clock::now() - moved < timeout) {
            EXPECT_FALSE(clock.Stalled()) << "after " << i + 1 << " arrivals";
        }
    }
}

TEST(StallClock, FailureIsTheLayersTimeOut)
{
    // Failure() needs no connection and no actual stall; the 1500 ms in its text comes from the
    // time-out given here.
    const CInternetException failure = net::StallClock(1500ms).Failure();
    const std::string text = failure.what();
    EXPECT_TRUE(text.starts_with("服务器没有及时响应。（")) << text;
    EXPECT_NE(text.find("nothing arrived for 1500 ms"), std::string::npos) << text;
    EXPECT_EQ(failure.m_dwError, static_cast<unsigned long>(CURLE_OPERATION_TIMEDOUT));
}

}  // namespace
