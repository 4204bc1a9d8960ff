#pragma once

#include <chrono>
#include <stdexcept>

namespace net {

// Makes every transfer under way, page fetch and file alike, and every one started later, end
// within about a second with Stopped (libcurl asks its progress callback at least once a second),
// and every wait before another attempt with it: the one stop of a program that was interrupted.
// Safe to call from a signal handler.
void StopEveryTransfer();
// Whether StopEveryTransfer was called: once it was, the run ends as stopped, however the work
// under way ended.
bool EveryTransferStopped();

// The one form a stop takes: whatever the stop ends (a page fetch, a file transfer, a wait before
// another attempt) throws it. It is no CInternetException, so that no handler that retries a
// failed transfer takes it for one: it passes them all, up to whoever ends the run.
class Stopped : public std::runtime_error {
public:
    Stopped() : std::runtime_error("interrupted") {}
};

// Throws Stopped once the transfers are stopped.
void ThrowIfStopped();

// Waits `duration`, or less once the transfers are stopped (seen within a tenth of a second):
// false when they were, so that no wait outlives an interruption.
bool WaitUnlessStopped(std::chrono::milliseconds duration);

}  // namespace net
