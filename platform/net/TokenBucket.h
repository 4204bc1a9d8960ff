#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>

namespace net {

// The arithmetic of one rate limit shared by many transfers: a bucket that fills at the rate up to
// a twentieth of a second's worth, and from which every byte let through takes a token. A piece
// passes whenever a whole token is left, and may take the bucket below empty: the debt is paid
// before the next piece passes. Over any time t, then, at most the burst, t times the rate and
// one piece pass; over a whole run, the rate exactly.
class TokenBucket {
public:
    using Clock = std::chrono::steady_clock;

    // Starts full at `now`. `bytesPerSecond` is above 0.
    TokenBucket(std::uint64_t bytesPerSecond, Clock::time_point now);

    std::uint64_t Rate() const { return m_rate; }
    // Lets `bytes` pass at `now` when a token is left: true, and they are taken.
    bool TryTake(std::size_t bytes, Clock::time_point now);
    // When a piece may pass next: at the time of the last look, or later.
    Clock::time_point RoomAt() const;

private:
    void Refill(Clock::time_point now);

    std::uint64_t m_rate;
    double m_burst;
    double m_tokens;  // below 0 while a debt is being paid
    Clock::time_point m_filled;  // the time m_tokens stands for
};

// The most a transfer should read at once under `bytesPerSecond`: a tenth of a second's worth,
// from libcurl's least buffer, 1 KiB, to its usual one, 16 KiB. A piece bigger than that would
// make a slow limit lurch from piece to piece.
long ReadBytesUnder(std::uint64_t bytesPerSecond);

}  // namespace net
