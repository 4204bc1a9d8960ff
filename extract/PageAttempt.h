#pragma once

#include <string>
#include <string_view>

#include "attempts/AttemptRequest.h"
#include "extract/PageFetch.h"

// One attempt at a page, its request told to the listener of `requests` with why the attempt did
// not count.
class PageAttempt {
public:
    PageAttempt(const PageRequests& requests, int attempt);

    // FetchPageBytes or FetchPageText, as `Text` asks. The request is told here when the address
    // did not open, and when an error that ends the job propagates; a page that opened is told once
    // it is judged.
    template <class Text>
    Fetched<Text> Fetch(const std::u16string& address);
    // `notCounted`: why the page that opened is of no use; empty when it is.
    void Tell(std::string_view notCounted) const { m_request.Tell(notCounted); }

private:
    attempts::AttemptRequest m_request;
};
