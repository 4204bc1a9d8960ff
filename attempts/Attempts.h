#pragma once

#include <chrono>
#include <functional>

#include "attempts/End.h"
#include "attempts/Pacing.h"

namespace attempts {

// How one attempt ended, as the attempt loop hears it.
struct Outcome {
    enum class Kind { Done, Retry, GiveUp };

    static Outcome Done() { return {.kind = Kind::Done}; }
    // Another attempt may do better; `longerPause`: what the pause before it should last at least,
    // when the one that failed was asked for more than the usual (a server's Retry-After).
    static Outcome Retry(std::chrono::milliseconds longerPause = {})
    {
        return {.kind = Kind::Retry, .longerPause = longerPause};
    }
    // Every further attempt would fail the same way.
    static Outcome GiveUp() { return {.kind = Kind::GiveUp}; }

    Kind kind;
    std::chrono::milliseconds longerPause{};
};

// The one way the program tries a page or a file again: attempt(1), attempt(2) ... up to
// `maxAttempts`, for as long as each asks for a retry, with `pacing` between two (and before each, when it spaces their starts). What attempt
// throws goes through at once, and so does net::Stopped when the program is stopped before or
// during a pause.
[[nodiscard]] End Make(int maxAttempts, const Pacing& pacing, const std::function<Outcome(int attempt)>& attempt);

}  // namespace attempts
