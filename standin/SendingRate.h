#pragma once

#include <chrono>
#include <cstddef>

#include "standin/RawConnection.h"

namespace standin {

// The most --rate takes: a gigabyte a second, far above what loopback needs to play a network.
inline constexpr int kMaxBytesPerSecond = 1'000'000'000;

// What a connection may send at once after a pause at `bytesPerSecond`: 50 milliseconds' worth,
// at least a byte. Over any time t a connection sends at most this plus t times the rate.
std::size_t BurstBytes(int bytesPerSecond);

// A token bucket that holds one connection to a rate: it fills at `bytesPerSecond` up to
// BurstBytes, and each byte sent takes a token. A rate of 0 sets no limit.
class SendingRate {
public:
    explicit SendingRate(int bytesPerSecond);

    // Waits until some of `wanted` bytes may be sent and gives how many; 0 when `stop` is raised
    // first.
    std::size_t Await(std::size_t wanted, const StopSignal& stop);
    void Spend(std::size_t sent);

private:
    using Clock = std::chrono::steady_clock;

    void Refill();

    int m_bytesPerSecond;
    double m_tokens;
    Clock::time_point m_filled = Clock::now();
};

}  // namespace standin
