#pragma once

#include <httplib.h>

#include <chrono>
#include <string_view>

#include "standin/ConnectionCounter.h"

namespace standin {

// Becomes readable once the server stops, so that no raw connection holds its shutdown up.
class StopSignal {
public:
    StopSignal();
    ~StopSignal();
    StopSignal(const StopSignal&) = delete;
    StopSignal& operator=(const StopSignal&) = delete;

    void Raise();
    int Descriptor() const { return m_read; }
    // Waits `duration`; false when the signal is raised first.
    bool Sleep(std::chrono::milliseconds duration) const;

private:
    int m_read = -1;
    int m_write = -1;
};

// The connection that carries `request`, written to directly, for the answers httplib cannot
// give: none at all, one that never ends, one whose head is not HTTP, one whose body ends with the
// connection. It is shut down when the object goes, so the client sees the connection end;
// httplib's own answer afterwards fails to be written, and nothing more (its server ignores SIGPIPE).
class RawConnection {
public:
    // What it sends is added to `counter`.
    RawConnection(const httplib::Request& request, const StopSignal& stop, ConnectionCounter& counter);
    ~RawConnection();
    RawConnection(const RawConnection&) = delete;
    RawConnection& operator=(const RawConnection&) = delete;

    // Sends all of `bytes`; false once the client has gone or the server stops.
    bool Send(std::string_view bytes);
    // Returns once the client has closed its end or the server stops; what it sends is dropped.
    void AwaitClose();
    // Ends the connection with a reset once the client has received all that was sent, so that
    // the client sees an error (ECONNRESET) where a clean close would end the answer.
    void Reset();

private:
    // Waits until the socket is ready for `events`; false when it never will be or the server stops.
    bool WaitFor(short events) const;
    // Waits until the client has acknowledged every byte sent; false when the server stops first.
    bool AwaitDelivered() const;

    int m_socket = -1;  // the connection loop's, which closes it
    int m_stop;
    ConnectionCounter& m_counter;
};

}  // namespace standin
