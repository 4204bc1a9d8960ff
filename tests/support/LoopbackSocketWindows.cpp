#include "tests/support/LoopbackSocket.h"

#include <winsock2.h>
#include <ws2tcpip.h>

#include <array>
#include <cstdint>
#include <string>
#include <system_error>

namespace {

// Winsock is started once for the whole test program, before its first socket.
void StartWinsock()
{
    static const bool started = [] {
        WSADATA data{};
        return ::WSAStartup(MAKEWORD(2, 2), &data) == 0;
    }();
    if (!started)
        throw std::system_error(::WSAGetLastError(), std::system_category(), "WSAStartup");
}

std::system_error SocketError(const std::string& call)
{
    return std::system_error(::WSAGetLastError(), std::system_category(), call);
}

// A socket's handle as the descriptor that owns it: Winsock's handles are small numbers.
SOCKET Native(int fd)
{
    return static_cast<SOCKET>(fd);
}

FileDescriptor TcpSocket()
{
    StartWinsock();
    const SOCKET socket = ::WSASocketW(AF_INET, SOCK_STREAM, IPPROTO_TCP, nullptr, 0, WSA_FLAG_NO_HANDLE_INHERIT);
    if (socket == INVALID_SOCKET)
        throw SocketError("socket");
    return FileDescriptor(static_cast<int>(socket));
}

sockaddr_in LoopbackAddress(int port)
{
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<std::uint16_t>(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    return address;
}

}  // namespace

void CloseDescriptor(int fd)
{
    ::closesocket(Native(fd));
}

LoopbackSocket BindLoopback()
{
    LoopbackSocket bound{TcpSocket()};
    sockaddr_in address = LoopbackAddress(0);
    int length = sizeof address;
    if (::bind(Native(bound.fd.Get()), reinterpret_cast<sockaddr*>(&address), length) != 0 ||
        ::getsockname(Native(bound.fd.Get()), reinterpret_cast<sockaddr*>(&address), &length) != 0)
        throw SocketError("bind");
    bound.port = ntohs(address.sin_port);
    return bound;
}

FileDescriptor ConnectLoopback(int port)
{
    FileDescriptor socket = TcpSocket();
    const sockaddr_in address = LoopbackAddress(port);
    if (::connect(Native(socket.Get()), reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0)
        throw SocketError("connect to 127.0.0.1:" + std::to_string(port));
    return socket;
}

bool SendAll(int fd, std::string_view bytes)
{
    while (!bytes.empty()) {
        const int sent = ::send(Native(fd), bytes.data(), static_cast<int>(bytes.size()), 0);
        if (sent <= 0)
            return false;
        bytes.remove_prefix(static_cast<std::size_t>(sent));
    }
    return true;
}

long long Receive(int fd, char* bytes, std::size_t size)
{
    return ::recv(Native(fd), bytes, static_cast<int>(size), 0);
}

void Listen(int fd)
{
    if (::listen(Native(fd), 16) != 0)
        throw SocketError("listen");
}

FileDescriptor Accept(int fd)
{
    const SOCKET client = ::accept(Native(fd), nullptr, nullptr);
    return client == INVALID_SOCKET ? FileDescriptor() : FileDescriptor(static_cast<int>(client));
}

void ResetOnClose(int fd)
{
    const linger abort{1, 0};
    if (::setsockopt(Native(fd), SOL_SOCKET, SO_LINGER, reinterpret_cast<const char*>(&abort), sizeof abort) != 0)
        throw SocketError("setsockopt SO_LINGER");
}

// Windows has no pipe that its socket wait takes: a loopback connection of its own.
std::pair<FileDescriptor, FileDescriptor> WakeUpPair()
{
    LoopbackSocket listener = BindLoopback();
    Listen(listener.fd.Get());
    FileDescriptor writer = ConnectLoopback(listener.port);
    FileDescriptor reader = Accept(listener.fd.Get());
    if (reader.Get() < 0)
        throw SocketError("accept");
    return {std::move(reader), std::move(writer)};
}

void Wake(int fd)
{
    SendAll(fd, std::string_view("\0", 1));
}

bool WaitReadable(int fd, int wakeUp)
{
    std::array<WSAPOLLFD, 2> watched{{{Native(fd), POLLRDNORM, 0}, {Native(wakeUp), POLLRDNORM, 0}}};
    if (::WSAPoll(watched.data(), static_cast<ULONG>(watched.size()), -1) < 0)
        return false;
    return watched[1].revents == 0;
}

PartialReceipt ReceiveUntilQuiet(int fd, std::chrono::milliseconds quiet, std::size_t limit)
{
    PartialReceipt receipt;
    char buffer[4096];
    WSAPOLLFD readable{Native(fd), POLLRDNORM, 0};
    while (receipt.received.size() < limit && ::WSAPoll(&readable, 1, static_cast<int>(quiet.count())) > 0) {
        const long long got = Receive(fd, buffer, sizeof buffer);
        if (got <= 0) {
            receipt.open = false;
            return receipt;
        }
        receipt.received.append(buffer, static_cast<std::size_t>(got));
    }
    return receipt;
}
