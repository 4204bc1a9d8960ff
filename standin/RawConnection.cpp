#include "standin/RawConnection.h"

#include <fcntl.h>
#include <linux/sockios.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <filesystem>
#include <string>
#include <system_error>

namespace standin {
namespace {

using AddressOf = int (*)(int, sockaddr*, socklen_t*);

int PortOf(AddressOf addressOf, int descriptor)
{
    sockaddr_in address{};
    socklen_t length = sizeof address;
    if (addressOf(descriptor, reinterpret_cast<sockaddr*>(&address), &length) != 0 || address.sin_family != AF_INET)
        return -1;
    return ntohs(address.sin_port);
}

// httplib hands a handler no socket, so the one that carries the request is found among the
// process's descriptors by the ports at its two ends, which no other open socket shares.
int SocketOf(const httplib::Request& request)
{
    for (const auto& entry : std::filesystem::directory_iterator("/proc/self/fd")) {
        const int descriptor = std::stoi(entry.path().filename().string());
        if (PortOf(getsockname, descriptor) == request.local_port &&
            PortOf(getpeername, descriptor) == request.remote_port)
            return descriptor;
    }
    return -1;
}

bool Retry(ssize_t result)
{
    return result < 0 && (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR);
}

// How often a wait for the client's acknowledgements looks again; the kernel tells of none.
constexpr int kDeliveryPollMilliseconds = 2;

}  // namespace

StopSignal::StopSignal()
{
    std::array<int, 2> ends{};
    if (::pipe2(ends.data(), O_CLOEXEC) != 0)
        throw std::system_error(errno, std::generic_category(), "pipe2");
    m_read = ends[0];
    m_write = ends[1];
}

StopSignal::~StopSignal()
{
    ::close(m_read);
    ::close(m_write);
}

void StopSignal::Raise()
{
    const char stop = 0;
    [[maybe_unused]] const ssize_t written = ::write(m_write, &stop, 1);
}

bool StopSignal::Sleep(std::chrono::milliseconds duration) const
{
    const auto end = std::chrono::steady_clock::now() + duration;
    pollfd watched{m_read, POLLIN, 0};
    for (auto left = duration; left.count() > 0;
         left = std::chrono::ceil<std::chrono::milliseconds>(end - std::chrono::steady_clock::now())) {
        const int ready = ::poll(&watched, 1, static_cast<int>(left.count()));
        if (ready > 0)
            return false;
        if (ready < 0 && errno != EINTR)
            break;
    }
    return true;
}

RawConnection::RawConnection(const httplib::Request& request, const StopSignal& stop, ConnectionCounter& counter)
    : m_socket(SocketOf(request)), m_stop(stop.Descriptor()), m_counter(counter)
{
}

RawConnection::~RawConnection()
{
    if (m_socket >= 0)
        ::shutdown(m_socket, SHUT_RDWR);
}

bool RawConnection::Send(std::string_view bytes)
{
    while (!bytes.empty()) {
        if (!WaitFor(POLLOUT))
            return false;
        const ssize_t sent = ::send(m_socket, bytes.data(), bytes.size(), MSG_NOSIGNAL | MSG_DONTWAIT);
        if (Retry(sent))
            continue;
        if (sent <= 0)
            return false;
        m_counter.AddSent(static_cast<std::size_t>(sent));
        bytes.remove_prefix(static_cast<std::size_t>(sent));
    }
    return true;
}

void RawConnection::AwaitClose()
{
    std::array<char, 4096> dropped{};
    while (WaitFor(POLLIN)) {
        const ssize_t received = ::recv(m_socket, dropped.data(), dropped.size(), MSG_DONTWAIT);
        if (!Retry(received) && received <= 0)
            return;
    }
}

void RawConnection::Reset()
{
    // A reset drops what is still queued, which would cut the answer short of where it stops.
    if (m_socket < 0 || !AwaitDelivered())
        return;
    // Closing with a zero linger would reset it too, but the descriptor is the connection loop's to
    // close. Dissolving the connection (Linux) resets it at once and leaves an unconnected socket,
    // on which httplib's own answer fails to be written.
    sockaddr unspecified{};
    unspecified.sa_family = AF_UNSPEC;
    ::connect(m_socket, &unspecified, sizeof unspecified);
}

bool RawConnection::AwaitDelivered() const
{
    int queued = 0;
    pollfd stop{m_stop, POLLIN, 0};
    while (::ioctl(m_socket, SIOCOUTQ, &queued) == 0 && queued > 0) {
        if (::poll(&stop, 1, kDeliveryPollMilliseconds) > 0)
            return false;
    }
    return true;
}

bool RawConnection::WaitFor(short events) const
{
    if (m_socket < 0)
        return false;
    std::array<pollfd, 2> watched{{{m_socket, events, 0}, {m_stop, POLLIN, 0}}};
    while (::poll(watched.data(), watched.size(), -1) < 0) {
        if (errno != EINTR)
            return false;
    }
    return watched[1].revents == 0;
}

}  // namespace standin
