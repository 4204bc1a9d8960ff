/*
 * Turns a planned body into bytes on the connection, in one of two ways. Length and chunked bodies
 * are registered as providers, which httplib calls after the handler has returned, asking for one
 * piece after another; a close-delimited body is written here and now, head included. In each case
 * the pieces stop at the bytes to be sent, and a body shorter than announced then gets its short
 * ending.
 */
#include "standin/FileBody.h"

#include <algorithm>
#include <string>

namespace standin {
namespace {

using httplib::Response;

// Small enough that memory stays flat whatever the file's size, large enough to cost little.
constexpr std::size_t kChunkBytes = 64 * 1024;

// The body's bytes from `offset`: at most `length` and a chunk, and none past those it sends.
std::string Piece(const FileBody& body, std::size_t offset, std::size_t length)
{
    // The offset must not be past `sent`, or the unsigned subtraction wraps round; callers check
    // first. With 100000 bytes to send, offset 0 gives 65536 and offset 65536 the remaining 34464.
    return body.file.Bytes(body.first + offset, std::min({length, kChunkBytes, body.sent - offset}));
}

void EndShort(RawConnection& connection, ShortEnd end)
{
    if (end == ShortEnd::Hold)
        connection.AwaitClose();
    else if (end == ShortEnd::Reset)
        connection.Reset();
}

// For a body httplib sends, which closes the connection itself once the body fails.
void EndShort(const FileRequest& request, ShortEnd end)
{
    if (end == ShortEnd::Close)
        return;
    // Hold and Reset act on the socket itself, beneath httplib, and must do so before the provider
    // returns false, after which httplib gives the connection up.
    RawConnection connection(request.request, request.stop, request.counter);
    EndShort(connection, end);
}

// The lambda's copy of `request` holds only references, so the request, stop signal and counter
// must live until httplib has finished sending.
void SetLengthBody(Response& response, FileBody body, const FileRequest& request)
{
    const std::size_t announced = body.announced;
    response.set_content_provider(
        announced, kAudio,
        [body = std::move(body), request](std::size_t offset, std::size_t length, httplib::DataSink& sink) {
            // Reached only by a body shorter than announced, as httplib stops asking once it has
            // the announced length.
            if (offset >= body.sent) {
                EndShort(request, body.shortEnd);
                return false;
            }
            const std::string piece = Piece(body, offset, length);
            return sink.write(piece.data(), piece.size());
        });
}

void SetChunkedBody(Response& response, FileBody body, const FileRequest& request)
{
    response.set_chunked_content_provider(
        kAudio, [body = std::move(body), request](std::size_t offset, httplib::DataSink& sink) {
            if (offset < body.sent) {
                const std::string piece = Piece(body, offset, kChunkBytes);
                return sink.write(piece.data(), piece.size());
            }
            // Returning false without done() leaves out the last, empty chunk, which is how the
            // client can tell a cut body from a finished one.
            if (body.sent < body.announced) {
                EndShort(request, body.shortEnd);
                return false;
            }
            sink.done();
            return true;
        });
}

// Such a body holds the whole file, its scenarios ignoring Range, hence always 200.
std::string CloseDelimitedHead(const Response& response)
{
    std::string head = "HTTP/1.1 200 OK\r\nContent-Type: " + std::string(kAudio) + "\r\n";
    for (const auto& [name, value] : response.headers)
        head += name + ": " + value + "\r\n";
    return head + "Connection: close\r\n\r\n";
}

void SendCloseDelimited(const Response& response, const FileBody& body, const FileRequest& request)
{
    RawConnection connection(request.request, request.stop, request.counter);
    if (!connection.Send(CloseDelimitedHead(response)) || request.request.method == "HEAD")
        return;
    // The offset may step past the end on the last round; Piece has by then cut that piece to what
    // was left.
    for (std::size_t offset = 0; offset < body.sent; offset += kChunkBytes) {
        if (!connection.Send(Piece(body, offset, kChunkBytes)))
            return;
    }
    if (body.sent < body.announced)
        EndShort(connection, body.shortEnd);
}

}  // namespace

void SendFileBody(Framing framing, FileBody body, const FileRequest& request, Response& response)
{
    switch (framing) {
    case Framing::Length:
        SetLengthBody(response, std::move(body), request);
        break;
    case Framing::Chunked:
        SetChunkedBody(response, std::move(body), request);
        break;
    case Framing::Close:
        SendCloseDelimited(response, body, request);
        break;
    }
}

}  // namespace standin
