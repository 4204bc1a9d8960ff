#pragma once

#include <curl/curl.h>

namespace net {

// Runs the transfer of `handle` on the process's one transfer thread, beside every other transfer
// handed to it, and waits for it to end. Streamed files then wait for their sockets in one poll on
// one thread, instead of each waking a thread of its own for every piece that arrives. The
// handle's callbacks run on that thread: while one waits, every transfer waits with it. Throws
// CInternetException when libcurl cannot take the handle.
CURLcode PerformOnTransferThread(CURL* handle);

}  // namespace net
