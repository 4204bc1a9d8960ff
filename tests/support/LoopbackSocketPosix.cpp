/*
 * Implements the loopback socket helpers with POSIX calls and a few Linux flags. Setup functions
 * build on each other, from a plain TCP socket to a bound one to a listening one, and throw
 * std::system_error with errno when a step fails. The transfer and wait functions take a bare
 * descriptor and report a lost peer or a stop through their result instead, since tests expect
 * those.
 */
#include "tests/support/LoopbackSocket.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>

#include <array>
#include <cerrno>
#include <cstdint>
#include <string>
#include <system_error>

namespace {

Socket TcpSocket()
{
    // Close-on-exec keeps a program started by the test from inheriting the socket, which would
    // hold the connection open after the test closed its own end.
    Socket socket(::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0));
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
    // Port 0 lets the system choose a free port; getsockname then overwrites the address with the
    // real one, which is read back below. Both address and port are in network byte order, hence
    // htons, htonl and ntohs.
    sockaddr_in address = LoopbackAddress(0);
    socklen_t length = sizeof address;
    if (::bind(bound.fd.Get(), reinterpret_cast<sockaddr*>(&address), length) != 0 ||
        ::getsockname(bound.fd.Get(), reinterpret_cast<sockaddr*>(&address), &length) != 0)
        throw std::system_error(errno, std::generic_category(), "bind");
    bound.port = ntohs(address.sin_port);
    return bound;
}

LoopbackSocket ListenOnLoopback(int backlog)
{
    LoopbackSocket bound = BindLoopback();
    if (::listen(bound.fd.Get(), backlog) != 0)
        throw std::system_error(errno, std::generic_category(), "listen");
    return bound;
}

Socket ConnectLoopback(int port)
{
    Socket socket = TcpSocket();
    const sockaddr_in address = LoopbackAddress(port);
    if (::connect(socket.Get(), reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0)
        throw std::system_error(errno, std::generic_category(), "connect to 127.0.0.1:" + std::to_string(port));
    return socket;
}

Socket AcceptConnection(NativeSocket listener)
{
    // Close-on-exec is asked for again because an accepted socket does not take it from the
    // listener. A failed accept gives -1, which is wrapped and left for the caller to test.
    return Socket(::accept4(listener, nullptr, nullptr, SOCK_CLOEXEC));
}

std::pair<Socket, Socket> ConnectedPair()
{
    std::array<int, 2> ends{};
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, ends.data()) != 0)
        throw std::system_error(errno, std::generic_category(), "socketpair");
    return {Socket(ends[0]), Socket(ends[1])};
}

bool SendAll(NativeSocket fd, std::string_view bytes)
{
    while (!bytes.empty()) {
        // MSG_NOSIGNAL turns a write to a closed connection into an error result; without it
        // SIGPIPE would by default end the whole test process. One send may take only part of the
        // bytes, so the loop drops what was taken and goes on.
        const ssize_t sent = ::send(fd, bytes.data(), bytes.size(), MSG_NOSIGNAL);
        if (sent <= 0)
            return false;
        bytes.remove_prefix(static_cast<std::size_t>(sent));
    }
    return true;
}

long Receive(NativeSocket fd, char* buffer, std::size_t size)
{
    return ::recv(fd, buffer, size, 0);
}

bool ReadableBeforeStop(NativeSocket fd, NativeSocket stop)
{
    std::array<pollfd, 2> watched{{{fd, POLLIN, 0}, {stop, POLLIN, 0}}};
    // The wait has no time limit. A signal that interrupts it (EINTR) just starts it again; other
    // errors count as a stop.
    while (::poll(watched.data(), watched.size(), -1) < 0) {
        if (errno != EINTR)
            return false;
    }
    // Stop wins when both are ready. Any event on it counts, including a hangup, and a hangup on
    // fd also ends the wait with true, so the next receive reports it.
    return watched[1].revents == 0;
}

void ResetOnClose(NativeSocket fd)
{
    // Lingering switched on with a time of 0 makes close drop unsent data and send a reset.
    const linger abort{1, 0};
    if (::setsockopt(fd, SOL_SOCKET, SO_LINGER, &abort, sizeof abort) != 0)
        throw std::system_error(errno, std::generic_category(), "setsockopt SO_LINGER");
}

PartialReceipt ReceiveUntilQuiet(NativeSocket fd, std::chrono::milliseconds quiet, std::size_t limit)
{
    PartialReceipt receipt;
    char buffer[4096];
    pollfd readable{fd, POLLIN, 0};
    // The quiet time starts anew after each receive. The limit is tested only between receives, so
    // the result can pass it: with a limit of 5000, 4096 bytes lead to another read and up to 8192
    // in all.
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
