/*
 * Builds single --verbose lines from a request's record or from a wait. Each line starts with
 * Subject's name for the request, and a translated format supplies the rest. Strings taken from
 * the record pass through ShownText before they enter a line. Nothing here writes output or keeps
 * state between calls.
 */
#include "cli/VerboseLines.h"

#include "cli/TerminalText.h"
#include "messages/Translate.h"

namespace cli {
namespace {

using messages::Format;
using messages::Tr;

std::string Subject(RequestOf of, int place)
{
    // Places count from 0 and people from 1, so place 2 reads as song 3.
    const std::string song = std::to_string(place + 1);
    switch (of) {
    case RequestOf::AlbumPage:
        return Tr("album page");
    case RequestOf::SongPage:
        return Format(Tr("song page of song %s"), song.c_str());
    case RequestOf::SongFile:
        return Format(Tr("file of song %s"), song.c_str());
    }
    return {};
}

std::string ConnectionText(net::ConnectionUse connection)
{
    switch (connection) {
    case net::ConnectionUse::None:
        return Tr("no connection");
    case net::ConnectionUse::New:
        return Tr("new connection");
    case net::ConnectionUse::Reused:
        return Tr("reused connection");
    }
    return {};
}

}  // namespace

std::string RequestLine(RequestOf of, int place, const net::AttemptRecord& attempt)
{
    const net::RequestRecord& request = attempt.request;
    // Status 0 means that no HTTP status came, so words stand in for the number.
    const std::string status = request.status != 0 ? std::to_string(request.status) : std::string(Tr("no answer"));
    // The arguments must follow the placeholders in order and type, hence c_str() for %s and the
    // casts to the widths that %llu and %lld name.
    std::string line =
        Format(Tr("%s, attempt %d/%d: %s %s -> %s, %llu bytes, %lld ms, %s"), Subject(of, place).c_str(),
               attempt.attempt, attempt.maxAttempts, ShownText(request.method).c_str(), ShownText(request.address).c_str(),
               status.c_str(), static_cast<unsigned long long>(request.bytes),
               static_cast<long long>(request.elapsed.count()), ConnectionText(request.connection).c_str());
    // Three cases: no value adds nothing, an empty string reads as no proxy, and any other string
    // is named as the proxy.
    if (request.proxy)
        line += request.proxy->empty() ? std::string(Tr(", no proxy"))
                                       : Format(Tr(", through the proxy %s"), ShownText(*request.proxy).c_str());
    if (!request.error.empty())
        line += Format(Tr("; failed: %s"), ShownText(request.error).c_str());
    if (!attempt.notCounted.empty())
        line += Format(Tr("; not counted: %s"), ShownText(attempt.notCounted).c_str());
    return line;
}

std::string WaitLine(RequestOf of, int place, int attempt, std::chrono::milliseconds wait, bool serverAsked)
{
    // Both formats take the same three arguments in the same order, so one call serves either.
    const char* format = serverAsked ? Tr("%s: waiting %lld ms before attempt %d, as the server asked (Retry-After)")
                                     : Tr("%s: waiting %lld ms before attempt %d");
    return Format(format, Subject(of, place).c_str(), static_cast<long long>(wait.count()), attempt);
}

std::string PauseLine(RequestOf of, int place, int attempt, std::chrono::milliseconds wait)
{
    return Format(Tr("%s: pausing %lld ms before attempt %d (--wait)"), Subject(of, place).c_str(),
                  static_cast<long long>(wait.count()), attempt);
}

}  // namespace cli
