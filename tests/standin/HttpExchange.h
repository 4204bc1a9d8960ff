#pragma once

#include <chrono>
#include <cstddef>
#include <string>
#include <string_view>

namespace standintest {

// A connected TCP socket to 127.0.0.1, closed on destruction.
class LoopbackConnection {
public:
    explicit LoopbackConnection(int port);
    ~LoopbackConnection();
    LoopbackConnection(const LoopbackConnection&) = delete;
    LoopbackConnection& operator=(const LoopbackConnection&) = delete;

    void Send(std::string_view bytes) const;
    // Everything until the server closes the connection.
    std::string ReceiveAll() const;

    struct Partial {
        std::string received;
        bool open = true;  // false: the server closed the connection
    };
    // What arrives until nothing has for `quiet`, `limit` bytes have, or the server closes: for
    // answers that stop or never end.
    Partial ReceiveUntilQuiet(std::chrono::milliseconds quiet, std::size_t limit) const;

private:
    void Close();

    int m_socket;
};

// One answer as it came over the wire.
struct HttpAnswer {
    int status = 0;
    std::string head;  // status line and headers
    std::string body;

    // The value of the first header called `name` (any case), or "".
    std::string Header(std::string_view name) const;
};

// Sends `request` unchanged to 127.0.0.1:port and reads until the server closes the connection.
// Gives "" when it closes without answering.
std::string Exchange(int port, std::string_view request);

HttpAnswer ParseAnswer(const std::string& raw);

// GET `target` (direct "/path?query" or proxy-form "http://host/path?query") on a connection
// that the server closes after answering.
HttpAnswer Get(int port, std::string_view target);

}  // namespace standintest
