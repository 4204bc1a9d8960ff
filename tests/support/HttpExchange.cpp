/*
 * Speaks just enough HTTP/1.1 over a loopback socket for a test to see an answer's raw bytes. A
 * GET is built as text, sent, read until the connection ends, and only then split into status,
 * head and body. Neither Content-Length nor chunking is interpreted, so the body stays framed as
 * it was sent.
 */
#include "tests/support/HttpExchange.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <stdexcept>

#include "tests/support/LoopbackSocket.h"

namespace {

std::string ReceiveAll(const Socket& socket)
{
    std::string received;
    char buffer[4096];
    long got = 0;
    // An error (below 0) ends the loop as a close (0) does, so what came before a reset is still
    // returned.
    while ((got = Receive(socket.Get(), buffer, sizeof buffer)) > 0)
        received.append(buffer, static_cast<std::size_t>(got));
    return received;
}

std::string Lowercase(std::string_view text)
{
    std::string lower(text);
    // Taking unsigned char matters: std::tolower is undefined for the negative values a plain char
    // can hold.
    std::ranges::transform(lower, lower.begin(), [](unsigned char c) { return std::tolower(c); });
    return lower;
}

}  // namespace

std::string HeaderValue(std::string_view head, std::string_view name)
{
    const std::string lowerHead = Lowercase(head);
    // The leading line break and the colon make the whole name match, so "Length" does not find
    // "Content-Length". It also means that the status line is never taken for a header.
    const auto start = lowerHead.find("\r\n" + Lowercase(name) + ":");
    if (start == std::string::npos)
        return "";
    // The 3 covers "\r\n" and ":". With "HTTP/1.1 200 OK\r\nHost: a" and "host", start is 15, the
    // search begins at 22 and the value at 23.
    const auto valueStart = head.find_first_not_of(' ', start + 3 + name.size());
    return std::string(head.substr(valueStart, head.find("\r\n", valueStart) - valueStart));
}

std::string ChunkedBody(std::string_view body, std::size_t chunkSize, bool lastChunk)
{
    std::string chunked;
    // chunkSize must be above 0, or the loop would not advance. Ten bytes in chunks of 4 give
    // pieces of 4, 4 and 2, each after its size in hexadecimal (26 bytes would be "1a").
    for (std::size_t at = 0; at < body.size(); at += chunkSize) {
        const std::string_view piece = body.substr(at, chunkSize);
        char size[16];
        std::snprintf(size, sizeof size, "%zx", piece.size());
        chunked.append(size).append("\r\n").append(piece).append("\r\n");
    }
    return lastChunk ? chunked + "0\r\n\r\n" : chunked;
}

std::string ExchangeRaw(int port, std::string_view request)
{
    const Socket socket = ConnectLoopback(port);
    if (!SendAll(socket.Get(), request))
        throw std::runtime_error("send to 127.0.0.1:" + std::to_string(port) + ": the connection has gone");
    return ReceiveAll(socket);
}

HttpAnswer ParseHttpAnswer(const std::string& raw)
{
    HttpAnswer answer;
    const auto headEnd = raw.find("\r\n\r\n");
    answer.head = raw.substr(0, headEnd);
    answer.body = headEnd == std::string::npos ? "" : raw.substr(headEnd + 4);
    // In "HTTP/1.1 404 Not Found" the code is the three characters from index 9. An answer that is
    // empty or begins otherwise keeps status 0.
    if (raw.starts_with("HTTP/1.1 ") && raw.size() >= 12)
        answer.status = std::stoi(raw.substr(9, 3));
    return answer;
}

HttpAnswer HttpGet(int port, std::string_view target)
{
    // "Connection: close" is needed because the reading ends only when the server closes; on a
    // kept-alive connection it would wait on.
    const std::string request =
        "GET " + std::string(target) + " HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: close\r\n\r\n";
    return ParseHttpAnswer(ExchangeRaw(port, request));
}
