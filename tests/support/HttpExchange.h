#pragma once

#include <string>
#include <string_view>

// The value of the first header called `name` (any case) in an HTTP head, or "".
std::string HeaderValue(std::string_view head, std::string_view name);

// `body` as a chunked body, in chunks of `chunkSize` bytes, closed by the last chunk unless the
// body is to be cut before it.
std::string ChunkedBody(std::string_view body, std::size_t chunkSize, bool lastChunk = true);

// One HTTP answer as it came over the wire.
struct HttpAnswer {
    int status = 0;
    std::string head;  // status line and headers
    std::string body;

    std::string Header(std::string_view name) const { return HeaderValue(head, name); }
};

// Sends `request` unchanged to 127.0.0.1:port and reads until the server closes the connection.
// Gives "" when it closes without answering.
std::string ExchangeRaw(int port, std::string_view request);

HttpAnswer ParseHttpAnswer(const std::string& raw);

// GET `target` (direct "/path?query" or proxy-form "http://host/path?query") from 127.0.0.1:port
// on a connection that the server closes after answering.
HttpAnswer HttpGet(int port, std::string_view target);
