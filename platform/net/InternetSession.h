#pragma once

#include <memory>
#include <string>

#include "platform/net/StdioFile.h"

namespace net {
class Connection;
}

// One internet session: one connection of the current transport, for one attempt.
class CInternetSession {
public:
    // The agent string defaults to the executable's file name without its extension.
    explicit CInternetSession(const std::u16string& agent = ApplicationAgent());
    ~CInternetSession();
    CInternetSession(const CInternetSession&) = delete;
    CInternetSession& operator=(const CInternetSession&) = delete;

    // Opens `url` (http, https, ftp or file) once the answer's headers have arrived; any status
    // counts. Throws CInternetException when it cannot be opened; may return nullptr.
    std::unique_ptr<CStdioFile> OpenURL(const std::u16string& url);
    void Close();

    static std::u16string ApplicationAgent();

private:
    std::unique_ptr<net::Connection> m_connection;
};
