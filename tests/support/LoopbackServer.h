#pragma once

#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/Socket.h"

// What the server does on one connection once the request head has arrived: send `bytes`, then
// either close (`reset`: with a reset, as a server that crashed) or keep the connection open,
// silent, until the client gives up.
struct CannedReply {
    // A whole answer with `body` as an HTML page, status "200 OK" unless told.
    static CannedReply Page(const std::string& body, const std::string& status = "200 OK");
    // A "302 Found" to `location`, with a short body of its own.
    static CannedReply Redirect(const std::string& location);

    std::string bytes;
    bool holdOpen = false;
    bool reset = false;
};

// An HTTP server on 127.0.0.1 with an ephemeral port, answering connection i with script[i]
// (the last entry again for any further ones), one connection at a time, on its own thread.
class LoopbackServer {
public:
    explicit LoopbackServer(std::vector<CannedReply> script);
    ~LoopbackServer();
    LoopbackServer(const LoopbackServer&) = delete;
    LoopbackServer& operator=(const LoopbackServer&) = delete;

    // "127.0.0.1:port"
    std::string Authority() const;
    int Port() const { return m_port; }
    // The request heads received so far, one per connection, in order.
    std::vector<std::string> Requests() const;
    // The first line of each of them ("GET /path HTTP/1.1").
    std::vector<std::string> RequestLines() const;

private:
    void Serve();
    void Answer(const Socket& client, const CannedReply& reply);
    // Waits until `fd` is readable; false once the server is stopping.
    bool WaitReadable(NativeSocket fd) const;

    std::vector<CannedReply> m_script;
    Socket m_listener;
    Socket m_stopRead;
    Socket m_stopWrite;
    int m_port = 0;
    mutable std::mutex m_mutex;
    std::vector<std::string> m_requests;
    std::thread m_thread;
};
