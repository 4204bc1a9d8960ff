#pragma once

#include <exception>
#include <string>

#include "extract/PageRequestListener.h"
#include "extract/RetryPacing.h"

struct FetchedPage {
    bool opened = false;
    std::u16string text{};  // empty when not opened, or when the body was empty
    int status = 0;  // the answer's HTTP status when opened (0 when it had none)
    std::exception_ptr failure{};  // why the address did not open, when it did not
};

// One attempt with a fresh internet session. Errors other than an address that cannot be
// opened (making the session, reading the body) propagate as CInternetException, a stop as
// net::Stopped.
FetchedPage FetchPageText(const std::u16string& address);

// Fetches the album page with up to kMaxAttempts attempts, telling whether the address opened: an
// empty text alone cannot tell an address that never opened from a page with an empty body.
// `pacing` runs before each retry; `requests` hears of each attempt's request.
FetchedPage FetchAlbumPageWithRetries(const std::u16string& address, const RetryPacing& pacing = {},
                                      const PageRequests& requests = {});
