/*
 * Wraps one fetch so that its request is told to the listener with its outcome. Fetch tells of a
 * failure itself; for a page that opened it stays silent, and the caller must call Tell once it
 * has judged the text.
 */
#include "extract/PageAttempt.h"

#include <type_traits>

#include "attempts/MaxAttempts.h"
#include "messages/Translate.h"

namespace {

attempts::AttemptRequest::Listener ListenerOf(const PageRequests& requests)
{
    if (!requests.listener)
        return {};
    // The lambda keeps its own copy of `requests`, so only the listener it points to must outlive
    // the attempt.
    return
        [requests](const net::AttemptRecord& attempt) { requests.listener->PageRequestEnded(requests.place, attempt); };
}

}  // namespace

PageAttempt::PageAttempt(const PageRequests& requests, int attempt)
    : m_request(ListenerOf(requests), attempt, attempts::kMaxAttempts)
{
}

template <class Text>
Fetched<Text> PageAttempt::Fetch(const std::u16string& address)
{
    Fetched<Text> page;
    try {
        if constexpr (std::is_same_v<Text, std::string>)
            page = FetchPageBytes(address);
        else
            page = FetchPageText(address);
    } catch (...) {
        // The request carries the error, or the stop; the job ends with it.
        Tell({});
        throw;
    }
    if (!page.opened)
        Tell(messages::Tr("the address did not open"));
    return page;
}

template FetchedBytes PageAttempt::Fetch<std::string>(const std::u16string& address);
template FetchedPage PageAttempt::Fetch<std::u16string>(const std::u16string& address);
