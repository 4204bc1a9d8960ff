#pragma once

#include <cstddef>
#include <memory>
#include <string>

namespace net {
class Response;
}

// The body of an address opened by CInternetSession::OpenURL.
class CStdioFile {
public:
    explicit CStdioFile(std::unique_ptr<net::Response> response);
    ~CStdioFile();
    CStdioFile(const CStdioFile&) = delete;
    CStdioFile& operator=(const CStdioFile&) = delete;

    // Copies at most `count` bytes into `buffer`; 0 at the end of the body or after Close.
    // Throws CInternetException when the body fails.
    unsigned Read(void* buffer, unsigned count);
    // The rest of the body at once, without a second copy where the body is already held whole;
    // empty after Close. Throws as Read does.
    std::string ReadRest();
    // The body's length in bytes when known before it is read (0 otherwise, and after Close).
    std::size_t GetLength() const;
    // The answer's HTTP status (0 when it has none, and after Close).
    int GetStatusCode() const;
    void Close();

private:
    std::unique_ptr<net::Response> m_response;
};
