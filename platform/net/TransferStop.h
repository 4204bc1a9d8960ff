#pragma once

namespace net {

// Makes every transfer under way, and every one started later, end within about a second with
// an error (libcurl asks its progress callback at least once a second): for a program that was
// interrupted. Safe to call from a signal handler.
void StopTransfers();
bool TransfersStopped();

}  // namespace net
