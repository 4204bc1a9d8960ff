#include "extract/PageAttempt.h"

#include <type_traits>

#include "messages/Translate.h"

#include "extract/AlbumJob.h"

PageAttempt::PageAttempt(const PageRequests& requests, int attempt) : m_requests(requests), m_attempt(attempt)
{
    if (m_requests.listener)
        m_recording.emplace();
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
        Judged({});
        throw;
    }
    if (!page.opened)
        Judged(messages::Tr("the address did not open"));
    return page;
}

template FetchedBytes PageAttempt::Fetch<std::string>(const std::u16string& address);
template FetchedPage PageAttempt::Fetch<std::u16string>(const std::u16string& address);

void PageAttempt::Judged(std::string_view notCounted) const
{
    // No request when not even a session could be made.
    if (!m_recording || !m_recording->Last())
        return;
    m_requests.listener->PageRequestEnded(m_requests.place,
                                          {m_attempt, kMaxAttempts, *m_recording->Last(), std::string(notCounted)});
}
