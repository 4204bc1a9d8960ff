#pragma once

#include <memory>

namespace cli {

// While it lives, Ctrl-C (SIGINT) and SIGTERM stop the run (net::StopEveryTransfer) instead of
// ending the program at once, so that the .part files are left whole and the job ends with its
// note; and a file-size limit (ulimit -f) fails a write with EFBIG instead of killing the program
// (SIGXFSZ). On Windows the console's Ctrl-C and Ctrl-Break stop the run the same way. One file for
// each system: InterruptionPosix.cpp, InterruptionWindows.cpp.
class InterruptionGuard {
public:
    InterruptionGuard();
    ~InterruptionGuard();
    InterruptionGuard(const InterruptionGuard&) = delete;
    InterruptionGuard& operator=(const InterruptionGuard&) = delete;

private:
    struct Before;  // what the guard put back when it goes
    std::unique_ptr<Before> m_before;
};

}  // namespace cli
