#include "tests/support/LoopbackSocket.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstdint>
#include <string>
#include <system_error>

namespace {

FileDescriptor TcpSocket()
{
    FileDescriptor socket(::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0));
    if (socket.Get() < 0)
        throw std::system_error(errno, std::generic_category(), "socket");
    return socket;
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
    ::close(fd);
}

LoopbackSocket BindLoopback()
{
    LoopbackSocket bound{TcpSocket()};
    sockaddr_in address = LoopbackAddress(0);
    socklen_t length = sizeof address;
    if (::bind(bound.fd.Get(), reinterpret_cast<sockaddr*>(&address), length) != 0 ||
        ::getsockname(bound.fd.Get(), reinterpret_cast<sockaddr*>(&address), &length) != 0)
        throw std::system_error(errno, std::generic_category(), "bind");
    bound.port = ntohs(address.sin_port);
    return bound;
}

FileDescriptor ConnectLoopback(int port)
{
    FileDescriptor socket = TcpSocket();
    const sockaddr_in address = LoopbackAddress(port);
    if (::connect(socket.Get(), reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0)
        throw std::system_error(errno, std::generic_category(), "connect to 127.0.0.1:" + std::to_string(port));
    return socket;
}

bool SendAll(int fd, std::string_view bytes)
{
    while (!bytes.empty()) {
        const ssize_t sent = ::send(fd, bytes.data(), bytes.size(), MSG_NOSIGNAL);
        if (sent <= 0)
            return false;
        bytes.remove_prefix(static_cast<std::size_t>(sent));
    }
    return true;
}

long long Receive(int fd, char* bytes, std::size_t size)
{
    return ::recv(fd, bytes, size, 0);
}

void Listen(int fd)
{
    if (::listen(fd, 16) != 0)
        throw std::system_error(errno, std::generic_category(), "listen");
}

FileDescriptor Accept(int fd)
{
    return FileDescriptor(::accept4(fd, nullptr, nullptr, SOCK_CLOEXEC));
}

void ResetOnClose(int fd)
{
    const linger abort{1, 0};
    if (::setsockopt(fd, SOL_SOCKET, SO_LINGER, &abort, sizeof abort) != 0)
        throw std::system_error(errno, std::generic_category(), "setsockopt SO_LINGER");
}

std::pair<FileDescriptor, FileDescriptor> WakeUpPair()
{
    std::array<int, 2> ends{};
    if (::pipe2(ends.data(), O_CLOEXEC) != 0)
        throw std::system_error(errno, std::generic_category(), "pipe2");
    return {FileDescriptor(ends[0]), FileDescriptor(ends[1])};
}

void Wake(int fd)
{
    const char wake = 0;
    [[maybe_unused]] const ssize_t written = ::write(fd, &wake, 1);
}

bool WaitReadable(int fd, int wakeUp)
{
    std::array<pollfd, 2> watched{{{fd, POLLIN, 0}, {wakeUp, POLLIN, 0}}};
    while (::poll(watched.data(), watched.size(), -1) < 0) {
        if (errno != EINTR)
            return false;
    }
    return watched[1].revents == 0;
}

PartialReceipt ReceiveUntilQuiet(int fd, std::chrono::milliseconds quiet, std::size_t limit)
{
    PartialReceipt receipt;
    char buffer[4096];
    pollfd readable{fd, POLLIN, 0};
    while (receipt.received.size() < limit && ::poll(&readable, 1, static_cast<int>(quiet.count())) > 0) {
        const ssize_t got = ::recv(fd, buffer, sizeof buffer, 0);
        if (got <= 0) {
            receipt.open = false;
            return receipt;
        }
        receipt.received.append(buffer, static_cast<std::size_t>(got));
    }
    return receipt;
}
