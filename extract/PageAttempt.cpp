#include "extract/PageAttempt.h"

#include "messages/Translate.h"

#include "extract/AlbumJob.h"

PageAttempt::PageAttempt(const PageRequests& requests, int attempt) : m_requests(requests), m_attempt(attempt)
{
    if (m_requests.listener)
        m_recording.emplace();
}

FetchedPage PageAttempt::Fetch(const std::u16string& address)
{
    FetchedPage page;
    try {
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

void PageAttempt::Judged(std::string_view notCounted) const
{
    // No request when not even a session could be made.
    if (!m_recording || !m_recording->Last())
        return;
    m_requests.listener->PageRequestEnded(m_requests.place,
                                          {m_attempt, kMaxAttempts, *m_recording->Last(), std::string(notCounted)});
}
