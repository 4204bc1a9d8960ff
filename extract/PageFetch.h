#pragma once

#include <exception>
#include <string>

#include "attempts/Pacing.h"
#include "extract/PageRequestListener.h"

// A page fetched, its body as `Text`: std::string for the bytes as they came, std::u16string
// decoded from UTF-8.
template <class Text>
struct Fetched {
    bool opened = false;
    Text text{};  // empty when not opened, or when the body was empty
    int status = 0;  // the answer's HTTP status when opened (0 when it had none)
    std::exception_ptr failure{};  // why the address did not open, when it did not
};
using FetchedPage = Fetched<std::u16string>;
using FetchedBytes = Fetched<std::string>;

// One attempt with a fresh internet session. Errors other than an address that cannot be
// opened (making the session, reading the body) propagate as CInternetException, a stop as
// net::Stopped.
FetchedBytes FetchPageBytes(const std::u16string& address);
// The same, decoded.
FetchedPage FetchPageText(const std::u16string& address);

// Fetches the album page with up to attempts::kMaxAttempts attempts, telling whether the address opened: an
// empty text alone cannot tell an address that never opened from a page with an empty body.
// `pacing` runs before each retry; `requests` hears of each attempt's request. The page stays the
// bytes it came as, so that a long album is never held decoded whole.
FetchedBytes FetchAlbumPage(const std::u16string& address, const attempts::Pacing& pacing = {},
                            const PageRequests& requests = {});
