// The rate limit's arithmetic, on a clock the test moves by hand.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <vector>

#include "platform/net/TokenBucket.h"
#include "tests/support/CaseName.h"

namespace {

using net::TokenBucket;
using namespace std::chrono_literals;
using Clock = TokenBucket::Clock;

const Clock::time_point kStart{};

TEST(TokenBucket, StartsFullWithATwentiethOfASecond)
{
    TokenBucket bucket(1000, kStart);
    EXPECT_TRUE(bucket.TryTake(50, kStart));
    EXPECT_FALSE(bucket.TryTake(1, kStart));
    EXPECT_EQ(bucket.RoomAt(), kStart + 1500us);
}

// A piece larger than what is left passes all the same; the next waits until the debt is paid.
TEST(TokenBucket, PaysAPieceDebtBeforeTheNextPiece)
{
    TokenBucket bucket(1000, kStart);
    EXPECT_TRUE(bucket.TryTake(500, kStart));
    EXPECT_FALSE(bucket.TryTake(1, kStart + 400ms));
    const Clock::time_point room = bucket.RoomAt();
    EXPECT_GE(room, kStart + 451ms);
    EXPECT_LE(room, kStart + 452ms);
    EXPECT_FALSE(bucket.TryTake(1, room - 1ms));
    EXPECT_TRUE(bucket.TryTake(1, room));
}

// A long pause fills the bucket only to its brim: no second's worth comes at once afterwards.
TEST(TokenBucket, KeepsNoMoreThanItsBurstThroughAPause)
{
    TokenBucket bucket(1000, kStart);
    EXPECT_TRUE(bucket.TryTake(50, kStart + 10s));
    EXPECT_FALSE(bucket.TryTake(1, kStart + 10s));
}

// A clock that seems to go back adds nothing.
TEST(TokenBucket, TimeBeforeTheLastLookAddsNothing)
{
    TokenBucket bucket(1000, kStart + 1s);
    EXPECT_TRUE(bucket.TryTake(60, kStart + 1s));
    EXPECT_FALSE(bucket.TryTake(1, kStart));
    EXPECT_FALSE(bucket.TryTake(1, kStart + 1s));
}

struct ReadBytesCase {
    const char* name;
    std::uint64_t bytesPerSecond;
    long readBytes;
};

const ReadBytesCase kReadBytes[] = {
    {"SlowLimitReadsLibcurlsLeast", 1000, 1024},
    {"TenthOfASecond", 100'000, 10'000},
    {"FastLimitReadsAsUsual", 8 << 20, 16 * 1024},
    {"LargestLimit", 1ULL << 62, 16 * 1024},
};

class ReadBytes : public testing::TestWithParam<ReadBytesCase> {};

TEST_P(ReadBytes, AreATenthOfASecondWithinLibcurlsBounds)
{
    EXPECT_EQ(net::ReadBytesUnder(GetParam().bytesPerSecond), GetParam().readBytes);
}

INSTANTIATE_TEST_SUITE_P(TokenBucket, ReadBytes, testing::ValuesIn(kReadBytes), CaseName());

struct ReceivingCase {
    const char* name;
    std::uint64_t bytesPerSecond;
    std::size_t pieceBytes;  // what arrives at once
};

const ReceivingCase kReceiving[] = {
    {"SlowLimitSmallPieces", 10'000, 1024},
    {"TestLimit", 300 << 10, 16 * 1024},
    {"BenchmarkLimit", 8 << 20, 16 * 1024},
    {"PiecesAboveTheBurst", 100'000, 16 * 1024},
};

class Receiving : public testing::TestWithParam<ReceivingCase> {};

// Transfers that always have a piece waiting, let through whenever the bucket has room, for 20
// seconds: the total is the rate's to within one burst and one piece, and no second takes more
// than a burst and a piece above the rate.
TEST_P(Receiving, StaysWithinTheRateOverAnySecond)
{
    const ReceivingCase& c = GetParam();
    const double rate = static_cast<double>(c.bytesPerSecond);
    const double piece = static_cast<double>(c.pieceBytes);
    const double burst = rate / 20;
    TokenBucket bucket(c.bytesPerSecond, kStart);
    std::vector<std::pair<Clock::time_point, double>> passed;  // each piece's time, and the total after it
    double total = 0;
    for (Clock::time_point now = kStart; now < kStart + 20s; now = std::max(bucket.RoomAt(), now + 1us)) {
        if (bucket.TryTake(c.pieceBytes, now)) {
            total += piece;
            passed.emplace_back(now, total);
        }
    }
    EXPECT_LE(total, rate * 20 + burst + piece);
    EXPECT_GE(total, rate * 20 - piece);
    std::size_t end = 0;  // the first piece a second or more after the one the window starts at
    for (std::size_t first = 0; first < passed.size(); ++first) {
        while (end < passed.size() && passed[end].first < passed[first].first + 1s)
            ++end;
        const double before = first == 0 ? 0 : passed[first - 1].second;
        ASSERT_LE(passed[end - 1].second - before, rate + burst + piece) << "in the second from piece " << first;
    }
}

INSTANTIATE_TEST_SUITE_P(TokenBucket, Receiving, testing::ValuesIn(kReceiving), CaseName());

}  // namespace
