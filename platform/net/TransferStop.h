#pragma once

#include <chrono>

namespace net {

// Makes every transfer under way, and every one started later, end within about a second with
// an error (libcurl asks its progress callback at least once a second): for a program that was
// interrupted. Safe to call from a signal handler.
void StopTransfers();
bool TransfersStopped();

// Waits `duration`, or less once the transfers are stopped (seen within a tenth of a second):
// false when they were, so that no wait outlives an interruption.
bool WaitUnlessStopped(std::chrono::milliseconds duration);

}  // namespace net
