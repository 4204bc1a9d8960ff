#pragma once

#include <httplib.h>

#include <cstddef>

#include "standin/ConnectionCounter.h"
#include "standin/RawConnection.h"
#include "standin/SongFile.h"

namespace standin {

// The Content-Type every song file is served with.
inline constexpr const char* kAudio = "audio/mpeg";

// How the client is told where a file's body ends.
enum class Framing {
    Length,  // Content-Length
    Chunked,  // Transfer-Encoding: chunked, ended by the last, empty chunk
    Close,  // neither: the body ends where the connection does
};

// How a body that stops short of its whole ends.
enum class ShortEnd {
    Close,  // the connection closed at once; a chunked body lacks its last chunk
    Hold,  // nothing more until the client gives up
    Reset,  // the connection reset, so that the client sees an error rather than an end
};

// What goes over the wire for a file's body: `announced` bytes promised (the Content-Length, or
// the whole the other framings stand for), the first `sent` of them sent (bytes of `file` from
// `first`), then, when that is fewer, the body ends as `shortEnd` says.
struct FileBody {
    SongFile file;
    std::size_t first = 0;
    std::size_t sent = 0;
    std::size_t announced = 0;
    ShortEnd shortEnd = ShortEnd::Close;
};

// The request a file answers and what it takes to write on its connection directly.
struct FileRequest {
    const httplib::Request& request;
    const StopSignal& stop;
    ConnectionCounter& counter;
};

// Sends `body` after `response`'s status and headers, framed as `framing` says, made while it is
// sent a chunk at a time. A Length or Chunked body is left to httplib to send; a Close body, which
// its scenarios only ever use for the whole file, is sent at once on the raw connection with status
// 200 and "Connection: close" (and none after a HEAD).
void SendFileBody(Framing framing, FileBody body, const FileRequest& request, httplib::Response& response);

}  // namespace standin
