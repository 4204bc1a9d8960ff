/*
 * Implements the loopback socket helpers on Winsock. Each TCP socket is made in one place, which
 * starts Winsock first, so no caller has to prepare anything. Setup failures throw with Winsock's
 * own error code, while sending, receiving and waiting report a lost peer or a stop through their
 * results. A connected pair is built from the listen, connect and accept helpers.
 */
#include "tests/support/LoopbackSocket.h"

#include <winsock2.h>
#include <ws2tcpip.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <string>
#include <system_error>

namespace {

[[noreturn]] void ThrowSocketError(const std::string& what)
{
    // Winsock reports failures through WSAGetLastError, not errno, and its codes belong to the
    // system category.
    throw std::system_error(::WSAGetLastError(), std::system_category(), what);
}

// Winsock serves a process only after WSAStartup, once, before its first socket.
void StartWinsock()
{
    // A static local is initialised once even when several threads arrive together, and later
    // calls reuse the stored result. WSAStartup returns its error code directly, so that value is
    // thrown instead of WSAGetLastError's, and a failed start throws again on each later call.
    static const int started = [] {
        WSADATA data{};
        return ::WSAStartup(MAKEWORD(2, 2), &data);
    }();
    if (started != 0)
        throw std::system_error(started, std::system_category(), "WSAStartup");
}

// Not inherited: a program the test starts must not hold its connections open.
Socket TcpSocket()
{
    StartWinsock();
    Socket socket(::WSASocketW(AF_INET, SOCK_STREAM, IPPROTO_TCP, nullptr, 0, WSA_FLAG_NO_HANDLE_INHERIT));
    // SOCKET is an unsigned type, so failure is tested against INVALID_SOCKET; a test for below 0
    // would never be true.
    if (socket.Get() == INVALID_SOCKET)
        ThrowSocketError("socket");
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

// Winsock takes lengths as int, and a larger size_t could turn negative in the cast. Sizes are
// capped at 1 << 30 (1073741824), which costs nothing: senders loop over the rest and a receive
// may return less than asked.
int Length(std::size_t size)
{
    return static_cast<int>(std::min<std::size_t>(size, 1 << 30));
}

}  // namespace

LoopbackSocket BindLoopback()
{
    LoopbackSocket bound{TcpSocket()};
    // Port 0 asks the system for a free port, and getsockname replaces it in the address with the
    // one chosen.
    sockaddr_in address = LoopbackAddress(0);
    int length = sizeof address;
    if (::bind(bound.fd.Get(), reinterpret_cast<sockaddr*>(&address), length) != 0 ||
        ::getsockname(bound.fd.Get(), reinterpret_cast<sockaddr*>(&address), &length) != 0)
        ThrowSocketError("bind");
    bound.port = ntohs(address.sin_port);
    return bound;
}

LoopbackSocket ListenOnLoopback(int backlog)
{
    LoopbackSocket bound = BindLoopback();
    if (::listen(bound.fd.Get(), backlog) != 0)
        ThrowSocketError("listen");
    return bound;
}

Socket ConnectLoopback(int port)
{
    Socket socket = TcpSocket();
    const sockaddr_in address = LoopbackAddress(port);
    if (::connect(socket.Get(), reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0)
        ThrowSocketError("connect to 127.0.0.1:" + std::to_string(port));
    return socket;
}

Socket AcceptConnection(NativeSocket listener)
{
    return Socket(::accept(listener, nullptr, nullptr));
}

// Windows has no socketpair: a connection over loopback serves instead.
std::pair<Socket, Socket> ConnectedPair()
{
    const LoopbackSocket listener = ListenOnLoopback(1);
    // Connecting before accepting works on a single thread because the listener's backlog of 1
    // completes the connection and holds it until it is accepted. The listener is needed only up
    // to then and goes out of scope on return.
    Socket connected = ConnectLoopback(listener.port);
    Socket accepted = AcceptConnection(listener.fd.Get());
    if (accepted.Get() == INVALID_SOCKET)
        ThrowSocketError("accept");
    return {std::move(accepted), std::move(connected)};
}

bool SendAll(NativeSocket fd, std::string_view bytes)
{
    while (!bytes.empty()) {
        // A send may take fewer bytes than offered, so the view shrinks by what was taken until it
        // is empty. Empty input sends nothing and gives true.
        const int sent = ::send(fd, bytes.data(), Length(bytes.size()), 0);
        if (sent <= 0)
            return false;
        bytes.remove_prefix(static_cast<std::size_t>(sent));
    }
    return true;
}

long Receive(NativeSocket fd, char* buffer, std::size_t size)
{
    return ::recv(fd, buffer, Length(size), 0);
}

bool ReadableBeforeStop(NativeSocket fd, NativeSocket stop)
{
    std::array<WSAPOLLFD, 2> watched{{{fd, POLLRDNORM, 0}, {stop, POLLRDNORM, 0}}};
    if (::WSAPoll(watched.data(), watched.size(), -1) < 0)
        return false;
    // Any event on stop, an error or hangup too, gives false even when fd is readable as well, so
    // a busy connection cannot delay a stop.
    return watched[1].revents == 0;
}

void ResetOnClose(NativeSocket fd)
{
    // Linger on with a time of 0 discards unsent data at close and resets the connection.
    const linger abort{1, 0};
    if (::setsockopt(fd, SOL_SOCKET, SO_LINGER, reinterpret_cast<const char*>(&abort), sizeof abort) != 0)
        ThrowSocketError("setsockopt SO_LINGER");
}

PartialReceipt ReceiveUntilQuiet(NativeSocket fd, std::chrono::milliseconds quiet, std::size_t limit)
{
    PartialReceipt receipt;
    char buffer[4096];
    WSAPOLLFD readable{fd, POLLRDNORM, 0};
    // Each wait gets the full quiet time again. A timeout or a failed wait leaves open true; only
    // a receive of 0 or less clears it. The last read may carry the result past the limit by up to
    // 4095 bytes.
    while (receipt.received.size() < limit && ::WSAPoll(&readable, 1, static_cast<int>(quiet.count())) > 0) {
        const long got = Receive(fd, buffer, sizeof buffer);
        if (got <= 0) {
            receipt.open = false;
            return receipt;
        }
        receipt.received.append(buffer, static_cast<std::size_t>(got));
    }
    return receipt;
}
