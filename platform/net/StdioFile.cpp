/*
 * Forwards each call to the response it owns; once Close has released that, reads and queries
 * answer 0 or an empty string.
 */
#include "platform/net/StdioFile.h"

#include <span>

#include "platform/net/Transport.h"

CStdioFile::CStdioFile(std::unique_ptr<net::Response> response) : m_response(std::move(response)) {}

// Defined here because destroying the response needs the complete net::Response, which the header
// only declares.
CStdioFile::~CStdioFile() = default;

unsigned CStdioFile::Read(void* buffer, unsigned count)
{
    if (!m_response)
        return 0;
    return static_cast<unsigned>(m_response->Read(std::span(static_cast<char*>(buffer), count)));
}

std::string CStdioFile::ReadRest()
{
    return m_response ? m_response->TakeRest() : std::string();
}

std::size_t CStdioFile::GetLength() const
{
    return m_response ? m_response->Length() : 0;
}

int CStdioFile::GetStatusCode() const
{
    return m_response ? m_response->Status() : 0;
}

void CStdioFile::Close()
{
    m_response.reset();
}
