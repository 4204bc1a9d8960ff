/*
 * Runs a session over the current transport: the constructor connects, OpenURL wraps the response
 * in a file, and Close drops the connection, after which OpenURL returns null. The agent string
 * and addresses reach the transport as UTF-8.
 */
#include "platform/net/InternetSession.h"

#include "platform/appname/ApplicationName.h"
#include "platform/net/Transport.h"
#include "text/Utf8.h"

CInternetSession::CInternetSession(const std::u16string& agent)
    : m_connection(net::CurrentTransport().Connect(text::ToUtf8(agent)))
{
}

CInternetSession::~CInternetSession() = default;

std::unique_ptr<CStdioFile> CInternetSession::OpenURL(const std::u16string& url)
{
    if (!m_connection)
        return nullptr;
    auto response = m_connection->Open(text::ToUtf8(url));
    if (!response)
        return nullptr;
    return std::make_unique<CStdioFile>(std::move(response));
}

void CInternetSession::Close()
{
    m_connection.reset();
}

std::u16string CInternetSession::ApplicationAgent()
{
    return appname::ApplicationName();
}
