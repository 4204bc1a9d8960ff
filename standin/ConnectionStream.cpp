/*
 * Carries httplib's reads and writes over one socket, with poll bounding each wait. Reading drains
 * a private buffer that a single recv refills once it is empty. Writing asks the sending rate how
 * many bytes may go, waits for room, sends once, then reports what the kernel took to both the
 * counter and the rate. Either may move fewer bytes than asked, so the caller has to go on from
 * the count returned.
 */
#include "standin/ConnectionStream.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace standin {
namespace {

using AddressOf = int (*)(int, sockaddr*, socklen_t*);

bool Ready(socket_t socket, short events, std::chrono::microseconds timeout)
{
    pollfd watched{socket, events, 0};
    // Rounded up, as poll counts whole milliseconds: 200 µs waits 1 ms rather than not at all. An
    // interrupted wait starts over with the full time-out.
    const auto milliseconds = std::chrono::ceil<std::chrono::milliseconds>(timeout);
    int ready = 0;
    while ((ready = ::poll(&watched, 1, static_cast<int>(milliseconds.count()))) < 0 && errno == EINTR) {
    }
    return ready > 0;
}

void AddressAndPort(AddressOf addressOf, socket_t socket, std::string& ip, int& port)
{
    sockaddr_in address{};
    socklen_t length = sizeof address;
    if (addressOf(socket, reinterpret_cast<sockaddr*>(&address), &length) != 0 || address.sin_family != AF_INET)
        return;
    char text[INET_ADDRSTRLEN] = {};
    ::inet_ntop(AF_INET, &address.sin_addr, text, sizeof text);
    ip = text;
    port = ntohs(address.sin_port);
}

}  // namespace

ConnectionStream::ConnectionStream(socket_t socket, ConnectionCounter& counter, std::chrono::microseconds readTimeout,
                                   std::chrono::microseconds writeTimeout, SendingRate rate, const StopSignal& stop)
    : m_socket(socket), m_counter(counter), m_readTimeout(readTimeout), m_writeTimeout(writeTimeout), m_rate(rate),
      m_stop(stop)
{
}

bool ConnectionStream::is_readable() const
{
    // Bytes already taken into the buffer are invisible to poll, so they have to be looked at
    // first.
    return m_bufferStart < m_bufferEnd || Ready(m_socket, POLLIN, m_readTimeout);
}

bool ConnectionStream::is_writable() const
{
    return Ready(m_socket, POLLOUT, m_writeTimeout);
}

ssize_t ConnectionStream::read(char* ptr, size_t size)
{
    if (m_bufferStart == m_bufferEnd) {
        if (!is_readable())
            return -1;
        ssize_t received = 0;
        while ((received = ::recv(m_socket, m_buffer.data(), m_buffer.size(), 0)) < 0 && errno == EINTR) {
        }
        // Zero is the peer's end of stream, a negative value an error; the buffer stays empty, so
        // a later read tries the socket again.
        if (received <= 0)
            return received;
        m_bufferStart = 0;
        m_bufferEnd = static_cast<std::size_t>(received);
    }
    const std::size_t taken = std::min(size, m_bufferEnd - m_bufferStart);
    std::memcpy(ptr, m_buffer.data() + m_bufferStart, taken);
    m_bufferStart += taken;
    return static_cast<ssize_t>(taken);
}

ssize_t ConnectionStream::write(const char* ptr, size_t size)
{
    const std::size_t allowed = m_rate.Await(size, m_stop);
    if (allowed == 0 || !is_writable())
        return -1;
    ssize_t sent = 0;
    // MSG_NOSIGNAL turns a write to a closed peer into an error return instead of a SIGPIPE.
    while ((sent = ::send(m_socket, ptr, allowed, MSG_NOSIGNAL)) < 0 && errno == EINTR) {
    }
    if (sent > 0) {
        m_counter.AddSent(static_cast<std::size_t>(sent));
        m_rate.Spend(static_cast<std::size_t>(sent));
    }
    return sent;
}

void ConnectionStream::get_remote_ip_and_port(std::string& ip, int& port) const
{
    AddressAndPort(getpeername, m_socket, ip, port);
}

void ConnectionStream::get_local_ip_and_port(std::string& ip, int& port) const
{
    AddressAndPort(getsockname, m_socket, ip, port);
}

}  // namespace standin
