#pragma once

#include <chrono>
#include <functional>

#include "attempts/AttemptsEnd.h"
#include "attempts/RetryPacing.h"

// How one attempt ended, as the attempt loop hears it.
struct AttemptOutcome {
    enum class Kind { Done, Retry, GiveUp };

    static AttemptOutcome Done() { return {Kind::Done, {}}; }
    // Another attempt may do better; `longerPause`: what the pause before it should last at least,
    // when the one that failed was asked for more than the usual (a server's Retry-After).
    static AttemptOutcome Retry(std::chrono::milliseconds longerPause = {}) { return {Kind::Retry, longerPause}; }
    // Every further attempt would fail the same way.
    static AttemptOutcome GiveUp() { return {Kind::GiveUp, {}}; }

    Kind kind;
    std::chrono::milliseconds longerPause;
};

// The one way the program tries a page or a file again: attempt(1), attempt(2) ... up to
// `maxAttempts`, for as long as each asks for a retry, with `pacing` between two. What attempt
// throws goes through at once.
[[nodiscard]] AttemptsEnd MakeAttempts(int maxAttempts, const RetryPacing& pacing,
                                       const std::function<AttemptOutcome(int attempt)>& attempt);
