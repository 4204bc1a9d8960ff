#pragma once

#ifdef _WIN32
#include <winsock2.h>

#include <utility>

// A socket as the system names it: on Windows a handle of its own kind, closed with closesocket,
// which C runtime descriptors are not.
using NativeSocket = SOCKET;

// Owns a Winsock socket and closes it.
class Socket {
public:
    Socket() = default;
    explicit Socket(SOCKET socket) : m_socket(socket) {}
    ~Socket()
    {
        if (m_socket != INVALID_SOCKET)
            ::closesocket(m_socket);
    }
    Socket(Socket&& other) noexcept : m_socket(std::exchange(other.m_socket, INVALID_SOCKET)) {}
    Socket& operator=(Socket&& other) noexcept
    {
        std::swap(m_socket, other.m_socket);
        return *this;
    }

    SOCKET Get() const { return m_socket; }

private:
    SOCKET m_socket = INVALID_SOCKET;
};
#else
#include "tests/support/FileDescriptor.h"

using NativeSocket = int;
using Socket = FileDescriptor;
#endif
