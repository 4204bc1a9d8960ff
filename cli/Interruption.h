#pragma once

#include <csignal>

namespace cli {

// While it lives, Ctrl-C (SIGINT) and SIGTERM stop the run (net::StopEveryTransfer) instead of
// ending the program at once, so that the .part files are left whole and the job ends with its
// note; and a file-size limit (ulimit -f) fails a write with EFBIG instead of killing the program
// (SIGXFSZ).
class InterruptionGuard {
public:
    InterruptionGuard();
    ~InterruptionGuard();
    InterruptionGuard(const InterruptionGuard&) = delete;
    InterruptionGuard& operator=(const InterruptionGuard&) = delete;

private:
    struct sigaction m_interrupt {};
    struct sigaction m_terminate {};
    struct sigaction m_fileSize {};
};

}  // namespace cli
