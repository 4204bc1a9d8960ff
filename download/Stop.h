#pragma once

namespace download {

// Stops the whole run within about a second, from any thread or a signal handler: every file
// transfer and page fetch under way or asked for later, and every wait before another attempt,
// ends with the internet layer's one form of a stop (net::Stopped), and every .part file stays
// for the next run.
void StopEverything();
// Whether StopEverything was called: once it was, the run ends as stopped, however the work
// under way ended.
bool EverythingStopped();

}  // namespace download
