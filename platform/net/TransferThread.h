#pragma once

#include <curl/curl.h>

#include <cstddef>
#include <cstdint>

namespace net {

// Runs the transfer of `handle` on the process's one transfer thread, beside every other transfer
// handed to it, and waits for it to end. Streamed files then wait for their sockets in one poll on
// one thread, instead of each waking a thread of its own for every piece that arrives. The
// handle's callbacks run on that thread: while one waits, every transfer waits with it. Throws
// CInternetException when libcurl cannot take the handle or let it go, and when libcurl's poll or
// multi interface fails under it (every transfer then fails, rather than wait for what may never
// come).
CURLcode PerformOnTransferThread(CURL* handle);

// What LimitStreamRate (StreamTransfer.h) set: the limit of the transfers on the transfer thread.
std::uint64_t TransferRateLimit();

// For a write callback on the transfer thread: whether the `bytes` that arrived for `handle` may
// be taken now. False when the rate limit holds them back: the callback then returns
// CURL_WRITEFUNC_PAUSE, and the thread resumes the transfer, with the same bytes, when its turn
// comes (at once, for every held transfer, once the transfers are stopped).
bool MayReceive(CURL* handle, std::size_t bytes);

}  // namespace net
