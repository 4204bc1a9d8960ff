#include "standin/ConnectionServer.h"

#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <array>
#include <cerrno>

#include "standin/ConnectionStream.h"

namespace standin {
namespace {

// A connection and the handlers answering on it run on the same worker thread.
thread_local bool t_closeAfterAnswer = false;

std::chrono::microseconds Timeout(time_t seconds, time_t microseconds)
{
    return std::chrono::seconds(seconds) + std::chrono::microseconds(microseconds);
}

// The stand-in's handlers read Range themselves and answer with the part they say; httplib would
// cut every answer again to the ranges it read.
void ForgetRanges(httplib::Request& request)
{
    request.ranges.clear();
}

}  // namespace

ConnectionServer::ConnectionServer(ConnectionCounter& counter, std::chrono::milliseconds connectLatency,
                                   int bytesPerSecond, const StopSignal& stop)
    : m_counter(counter), m_connectLatency(connectLatency), m_bytesPerSecond(bytesPerSecond), m_stop(stop)
{
}

void ConnectionServer::CloseAfterAnswer()
{
    t_closeAfterAnswer = true;
}

bool ConnectionServer::process_and_close_socket(socket_t socket)
{
    m_counter.Opened(socket);
    // A head and its body are written apart; without this the body would wait for the client's
    // delayed acknowledgement of the head, about 40 ms, on every request of a kept-alive connection.
    const int noDelay = 1;
    ::setsockopt(socket, IPPROTO_TCP, TCP_NODELAY, &noDelay, sizeof noDelay);
    ConnectionStream stream(socket, m_counter, Timeout(read_timeout_sec_, read_timeout_usec_),
                            Timeout(write_timeout_sec_, write_timeout_usec_), SendingRate(m_bytesPerSecond), m_stop);
    bool served = m_stop.Sleep(m_connectLatency);
    for (std::size_t left = keep_alive_max_count_; served && left > 0 && AwaitRequest(socket); --left) {
        t_closeAfterAnswer = false;
        bool clientCloses = false;
        served = process_request(stream, left == 1, clientCloses, ForgetRanges);
        if (clientCloses || t_closeAfterAnswer)
            break;
    }
    m_counter.Closed(socket);
    ::shutdown(socket, SHUT_RDWR);
    ::close(socket);
    return served;
}

bool ConnectionServer::AwaitRequest(socket_t socket) const
{
    std::array<pollfd, 2> watched{{{socket, POLLIN, 0}, {m_stop.Descriptor(), POLLIN, 0}}};
    const auto timeout = std::chrono::milliseconds(std::chrono::seconds(keep_alive_timeout_sec_));
    int ready = 0;
    while ((ready = ::poll(watched.data(), watched.size(), static_cast<int>(timeout.count()))) < 0 && errno == EINTR) {
    }
    return ready > 0 && watched[1].revents == 0;
}

}  // namespace standin
