#include "tests/support/LoopbackServer.h"

#include <algorithm>
#include <array>
#include <tuple>

#include "tests/support/LoopbackSocket.h"

CannedReply CannedReply::Redirect(const std::string& location)
{
    return {"HTTP/1.1 302 Found\r\nLocation: " + location + "\r\nContent-Length: 5\r\nConnection: close\r\n\r\nmoved"};
}

CannedReply CannedReply::Page(const std::string& body, const std::string& status)
{
    // The server closes each connection after one answer, and says so.
    return {"HTTP/1.1 " + status +
            "\r\nConnection: close\r\nContent-Type: text/html; charset=utf-8\r\nContent-Length: " +
            std::to_string(body.size()) + "\r\n\r\n" + body};
}

LoopbackServer::LoopbackServer(std::vector<CannedReply> script) : m_script(std::move(script))
{
    LoopbackSocket bound = ListenOnLoopback(16);
    m_listener = std::move(bound.fd);
    m_port = bound.port;
    std::tie(m_stopRead, m_stopWrite) = ConnectedPair();
    m_thread = std::thread([this] { Serve(); });
}

LoopbackServer::~LoopbackServer()
{
    SendAll(m_stopWrite.Get(), std::string(1, '\0'));
    m_thread.join();
}

std::string LoopbackServer::Authority() const
{
    return "127.0.0.1:" + std::to_string(m_port);
}

std::vector<std::string> LoopbackServer::Requests() const
{
    const std::lock_guard lock(m_mutex);
    return m_requests;
}

std::vector<std::string> LoopbackServer::RequestLines() const
{
    std::vector<std::string> lines;
    for (const std::string& request : Requests())
        lines.push_back(request.substr(0, request.find("\r\n")));
    return lines;
}

bool LoopbackServer::WaitReadable(NativeSocket fd) const
{
    return ReadableBeforeStop(fd, m_stopRead.Get());
}

void LoopbackServer::Serve()
{
    for (std::size_t connection = 0; WaitReadable(m_listener.Get()); ++connection) {
        const Socket client = AcceptConnection(m_listener.Get());
        if (client.Get() == Socket().Get())
            continue;
        Answer(client, m_script[std::min(connection, m_script.size() - 1)]);
    }
}

void LoopbackServer::Answer(const Socket& client, const CannedReply& reply)
{
    std::string head;
    std::array<char, 4096> chunk{};
    while (head.find("\r\n\r\n") == std::string::npos && WaitReadable(client.Get())) {
        const long received = Receive(client.Get(), chunk.data(), chunk.size());
        if (received <= 0)
            break;
        head.append(chunk.data(), static_cast<std::size_t>(received));
    }
    {
        const std::lock_guard lock(m_mutex);
        m_requests.push_back(head);
    }
    // A client that has gone is no fault here: what it received is what the test checks.
    SendAll(client.Get(), reply.bytes);
    // Held open, the connection stays silent until the client closes it or the server stops.
    while (reply.holdOpen && WaitReadable(client.Get()) && Receive(client.Get(), chunk.data(), chunk.size()) > 0) {
    }
    // Closed at once without lingering, the connection ends with a reset instead of a clean close.
    if (reply.reset)
        ResetOnClose(client.Get());
}
