#pragma once

namespace attempts {

// How a run of attempts at one thing ended (attempts::Make).
enum class End {
    Done,  // an attempt succeeded
    GaveUp,  // an attempt gave up, the last one failed, or the attempts were given up between two
};

}  // namespace attempts
