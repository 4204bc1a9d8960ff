#include "tests/support/LoopbackSocket.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>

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

LoopbackSocket BindLoopback()
{
    LoopbackSocket bound{TcpSocket()};
    sockaddr_in address = LoopbackAddress(0);
    socklen_t length = sizeof address;
    // Port 0 asks for a free port; getsockname then overwrites `address` with the one chosen, in
    // network byte order.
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
        // Without MSG_NOSIGNAL, sending to a closed peer would raise SIGPIPE, which by default
        // ends the process. A send may take only part of the bytes, so the rest goes round again.
        const ssize_t sent = ::send(fd, bytes.data(), bytes.size(), MSG_NOSIGNAL);
        if (sent <= 0)
            return false;
        bytes.remove_prefix(static_cast<std::size_t>(sent));
    }
    return true;
}

PartialReceipt ReceiveUntilQuiet(int fd, std::chrono::milliseconds quiet, std::size_t limit)
{
    PartialReceipt receipt;
    char buffer[4096];
    pollfd readable{fd, POLLIN, 0};
    // `quiet` starts anew after each piece. `limit` is checked between reads, not within one: with
    // a limit of 1, up to 4096 bytes can come back.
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
