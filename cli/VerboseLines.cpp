#include "cli/VerboseLines.h"

#include "cli/TerminalText.h"
#include "text/Utf8.h"

namespace cli {
namespace {

std::string Subject(RequestOf of, int place)
{
    const std::string song = std::to_string(place + 1);
    switch (of) {
    case RequestOf::AlbumPage:
        return "album page";
    case RequestOf::SongPage:
        return "song page of song " + song;
    case RequestOf::SongFile:
        return "file of song " + song;
    }
    return {};
}

std::string ConnectionText(net::ConnectionUse connection)
{
    switch (connection) {
    case net::ConnectionUse::None:
        return "no connection";
    case net::ConnectionUse::New:
        return "new connection";
    case net::ConnectionUse::Reused:
        return "reused connection";
    }
    return {};
}

std::string Shown(const std::string& outside)
{
    return ShownText(text::FromUtf8(outside));
}

}  // namespace

std::string RequestLine(RequestOf of, int place, const net::AttemptRecord& attempt)
{
    const net::RequestRecord& request = attempt.request;
    std::string line = Subject(of, place) + ", attempt " + std::to_string(attempt.attempt) + "/" +
                       std::to_string(attempt.maxAttempts) + ": " + Shown(request.method) + " " +
                       Shown(request.address) + " -> " +
                       (request.status != 0 ? std::to_string(request.status) : std::string("no answer")) + ", " +
                       std::to_string(request.bytes) + " bytes, " + std::to_string(request.elapsed.count()) + " ms, " +
                       ConnectionText(request.connection);
    if (!request.error.empty())
        line += "; failed: " + Shown(request.error);
    if (!attempt.notCounted.empty())
        line += "; not counted: " + Shown(attempt.notCounted);
    return line;
}

std::string WaitLine(RequestOf of, int place, int attempt, std::chrono::milliseconds wait, bool serverAsked)
{
    return Subject(of, place) + ": waiting " + std::to_string(wait.count()) + " ms before attempt " +
           std::to_string(attempt) + (serverAsked ? ", as the server asked (Retry-After)" : "");
}

}  // namespace cli
