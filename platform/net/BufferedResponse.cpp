#include "platform/net/BufferedResponse.h"

#include <algorithm>

namespace net {

BufferedResponse::BufferedResponse(std::string body, std::optional<CInternetException> failure, int status)
    : m_body(std::move(body)), m_status(status), m_failure(std::move(failure))
{
}

std::size_t BufferedResponse::Read(std::span<char> buffer)
{
    const std::size_t count = std::min(buffer.size(), m_body.size() - m_offset);
    // An empty buffer gives a count of 0 too, but says nothing about the body's end.
    if (count == 0 && !buffer.empty() && m_failure)
        throw *m_failure;
    std::copy_n(m_body.data() + m_offset, count, buffer.data());
    m_offset += count;
    return count;
}

std::string BufferedResponse::TakeRest()
{
    // What would come before the failure is never seen: the reader gets the failure either way.
    if (m_failure)
        throw *m_failure;
    std::string rest = std::move(m_body);
    rest.erase(0, m_offset);
    m_body.clear();
    m_offset = 0;
    return rest;
}

}  // namespace net
