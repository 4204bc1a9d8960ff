/*
 * Keeps a running total of the bytes handed to sockets and, whenever totals are asked for, takes
 * off what the open sockets' kernel buffers have yet to send. The set of open sockets and that
 * subtraction share one lock.
 */
#include "standin/ConnectionCounter.h"

#include <linux/sockios.h>
#include <sys/ioctl.h>

namespace standin {

void ConnectionCounter::Opened(int socket)
{
    ++m_connections;
    const std::scoped_lock lock(m_mutex);
    m_open.insert(socket);
}

void ConnectionCounter::Closed(int socket)
{
    const std::scoped_lock lock(m_mutex);
    m_open.erase(socket);
}

long long ConnectionCounter::Unsent() const
{
    long long unsent = 0;
    for (const int socket : m_open) {
        int queued = 0;
        if (::ioctl(socket, SIOCOUTQNSD, &queued) == 0)
            unsent += queued;
    }
    return unsent;
}

ConnectionTotals ConnectionCounter::Snapshot() const
{
    const std::scoped_lock lock(m_mutex);
    // The buffers first: a byte handed over meanwhile is then counted a moment early, never twice.
    const long long unsent = Unsent();
    return {m_connections, m_bytesSent - unsent};
}

ConnectionTotals ConnectionCounter::Reset()
{
    const std::scoped_lock lock(m_mutex);
    const long long unsent = Unsent();
    // What is still queued becomes the new total: with 1000 bytes handed over and 300 queued, 700
    // are returned and 300 stay.
    return {m_connections.exchange(0), m_bytesSent.exchange(unsent) - unsent};
}

}  // namespace standin
