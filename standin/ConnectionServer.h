#pragma once

#include <httplib.h>

#include <chrono>

#include "standin/ConnectionCounter.h"
#include "standin/RawConnection.h"

namespace standin {

// httplib's server with the stand-in's own connection loop: it counts every connection it accepts
// and every byte it sends, makes each new connection wait `connectLatency` (a handshake's round
// trip) before its first request is read, holds what each connection sends to `bytesPerSecond`
// (0: no limit), keeps connections alive as httplib's keep-alive settings say, and ends idle ones
// at once when `stop` is raised.
class ConnectionServer : public httplib::Server {
public:
    ConnectionServer(ConnectionCounter& counter, std::chrono::milliseconds connectLatency, int bytesPerSecond,
                     const StopSignal& stop);

    // Called while answering a request, closes its connection once the answer is written.
    static void CloseAfterAnswer();

private:
    bool process_and_close_socket(socket_t socket) override;
    // Waits until the next request starts to arrive; false when the connection stays idle past the
    // keep-alive time-out, or the server stops.
    bool AwaitRequest(socket_t socket) const;

    ConnectionCounter& m_counter;
    const std::chrono::milliseconds m_connectLatency;
    const int m_bytesPerSecond;
    const StopSignal& m_stop;
};

}  // namespace standin
