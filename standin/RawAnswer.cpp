/*
 * Writes answers that httplib would not produce, byte for byte on the raw connection: stalled,
 * unending, malformed or oversized ones. Each is put together from a status line, optional filler
 * headers, the common page headers and the page. A failed send ends the answer, and the loops
 * without an end of their own rely on that.
 */
#include "standin/RawAnswer.h"

#include <cstdio>

namespace standin {
namespace {

constexpr std::size_t kLongHeaderBytes = std::size_t{1} << 20;
constexpr int kManyHeaderLines = 10'000;

// Headers and the blank line after them; the status line comes before.
std::string PageHeaders(std::size_t length)
{
    return "Content-Type: text/html; charset=utf-8\r\nContent-Length: " + std::to_string(length) +
           "\r\nConnection: close\r\n\r\n";
}

std::string ManyHeaderLines()
{
    std::string lines;
    for (int i = 1; i <= kManyHeaderLines; ++i) {
        char line[48];  // room for any int, which the compiler cannot rule out
        // The number makes every header name different: 7 gives "X-Filler-00007: 7".
        std::snprintf(line, sizeof line, "X-Filler-%05d: %d\r\n", i, i);
        lines += line;
    }
    return lines;
}

}  // namespace

void WriteRawAnswer(Delivery delivery, const std::string& page, RawConnection& connection)
{
    constexpr std::string_view kOk = "HTTP/1.1 200 OK\r\n";
    switch (delivery) {
    case Delivery::Silent:
        connection.AwaitClose();
        break;
    case Delivery::Stalled:
        // The headers promise the whole page but half of it follows, rounded down, so the client
        // is left waiting for the rest.
        if (connection.Send(std::string(kOk) + PageHeaders(page.size()) + page.substr(0, page.size() / 2)))
            connection.AwaitClose();
        break;
    case Delivery::Endless:
        // No length: the body ends when the connection does, which it never does of itself.
        if (connection.Send(std::string(kOk) + "Content-Type: text/html; charset=utf-8\r\nConnection: close\r\n\r\n")) {
            // A failed send is the only way out of this loop.
            while (connection.Send(page)) {
            }
        }
        break;
    case Delivery::NotHttp:
        // Only the status line is wrong; the headers and the page after it are well formed.
        connection.Send("SORVANE 200 OK\r\n" + PageHeaders(page.size()) + page);
        break;
    case Delivery::LongHeaderLine:
        connection.Send(std::string(kOk) + "X-Padding: " + std::string(kLongHeaderBytes, 'a') + "\r\n" +
                        PageHeaders(page.size()) + page);
        break;
    case Delivery::ManyHeaderLines:
        connection.Send(std::string(kOk) + ManyHeaderLines() + PageHeaders(page.size()) + page);
        break;
    // Nothing is written for these. As the switch has no default, a compiler can warn when a new
    // Delivery is not handled.
    case Delivery::Dropped:  // closed with nothing written
    case Delivery::Whole:
    case Delivery::Cut:
    case Delivery::Redirect:
    case Delivery::Dripped:
        break;
    }
}

// Sends one byte per interval, so the 17 bytes of the status line take 1.7 s at 100 ms each. The
// same header line then repeats without the blank line that would end the head, until the stop
// signal is raised or a send fails.
void DripHead(RawConnection& connection, std::chrono::milliseconds interval, const StopSignal& stop)
{
    constexpr std::string_view kStatusLine = "HTTP/1.1 200 OK\r\n";
    constexpr std::string_view kHeaderLine = "X-Drip: 1\r\n";
    for (const char byte : kStatusLine) {
        if (!stop.Sleep(interval) || !connection.Send(std::string_view(&byte, 1)))
            return;
    }
    // The index wraps from the line feed back to the "X", so each round is a complete header line.
    for (std::size_t next = 0;; next = (next + 1) % kHeaderLine.size()) {
        if (!stop.Sleep(interval) || !connection.Send(kHeaderLine.substr(next, 1)))
            return;
    }
}

}  // namespace standin
