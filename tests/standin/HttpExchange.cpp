#include "tests/standin/HttpExchange.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <stdexcept>

namespace standintest {
namespace {

std::string Lowercase(std::string_view text)
{
    std::string lower(text);
    // tolower is undefined for negative values, hence the unsigned char.
    std::ranges::transform(lower, lower.begin(), [](unsigned char c) { return std::tolower(c); });
    return lower;
}

}  // namespace

LoopbackConnection::LoopbackConnection(int port) : m_socket(socket(AF_INET, SOCK_STREAM, 0))
{
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<std::uint16_t>(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (m_socket < 0 || connect(m_socket, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
        // The destructor does not run when a constructor throws, so the socket is closed here.
        Close();
        throw std::runtime_error("cannot connect to 127.0.0.1:" + std::to_string(port));
    }
}

LoopbackConnection::~LoopbackConnection()
{
    Close();
}

void LoopbackConnection::Send(std::string_view bytes) const
{
    while (!bytes.empty()) {
        // send may take only part of the bytes, so the loop goes on with the rest. MSG_NOSIGNAL
        // turns a closed peer into an error return instead of a SIGPIPE that would end the
        // process.
        const ssize_t sent = send(m_socket, bytes.data(), bytes.size(), MSG_NOSIGNAL);
        if (sent <= 0)
            throw std::runtime_error("send failed");
        bytes.remove_prefix(static_cast<std::size_t>(sent));
    }
}

std::string LoopbackConnection::ReceiveAll() const
{
    std::string received;
    char buffer[4096];
    ssize_t got = 0;
    while ((got = recv(m_socket, buffer, sizeof buffer, 0)) > 0)
        received.append(buffer, static_cast<std::size_t>(got));
    return received;
}

LoopbackConnection::Partial LoopbackConnection::ReceiveUntilQuiet(std::chrono::milliseconds quiet,
                                                                  std::size_t limit) const
{
    Partial partial;
    char buffer[4096];
    pollfd readable{m_socket, POLLIN, 0};
    // The quiet time starts anew with each wait. The limit is checked only between reads, so the
    // result can pass it by up to 4095 bytes.
    while (partial.received.size() < limit && poll(&readable, 1, static_cast<int>(quiet.count())) > 0) {
        const ssize_t got = recv(m_socket, buffer, sizeof buffer, 0);
        if (got <= 0) {
            partial.open = false;
            return partial;
        }
        partial.received.append(buffer, static_cast<std::size_t>(got));
    }
    return partial;
}

void LoopbackConnection::Close()
{
    if (m_socket >= 0)
        close(m_socket);
    m_socket = -1;
}

std::string HttpAnswer::Header(std::string_view name) const
{
    const std::string lowerHead = Lowercase(head);
    // The line break before the name keeps it from matching inside a value or a longer name.
    // Lowercasing keeps the length, so the position also holds in `head`.
    const auto start = lowerHead.find("\r\n" + Lowercase(name) + ":");
    if (start == std::string::npos)
        return "";
    // The 3 skips CR, LF and the colon.
    const auto valueStart = head.find_first_not_of(' ', start + 3 + name.size());
    return head.substr(valueStart, head.find("\r\n", valueStart) - valueStart);
}

std::string Exchange(int port, std::string_view request)
{
    const LoopbackConnection connection(port);
    connection.Send(request);
    return connection.ReceiveAll();
}

HttpAnswer ParseAnswer(const std::string& raw)
{
    HttpAnswer answer;
    const auto headEnd = raw.find("\r\n\r\n");
    answer.head = raw.substr(0, headEnd);
    answer.body = headEnd == std::string::npos ? "" : raw.substr(headEnd + 4);
    if (raw.starts_with("HTTP/1.1 ") && raw.size() >= 12)
        answer.status = std::stoi(raw.substr(9, 3));
    return answer;
}

HttpAnswer Get(int port, std::string_view target)
{
    const std::string request =
        "GET " + std::string(target) + " HTTP/1.1\r\nHost: www.google.cn\r\nConnection: close\r\n\r\n";
    return ParseAnswer(Exchange(port, request));
}

}  // namespace standintest
