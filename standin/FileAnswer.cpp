/*
 * Builds the answer to a request for a song's file in stages. A scenario may replace the file with
 * a page or an error; otherwise the version to serve is chosen, its headers are set, the Range
 * header is weighed against them, and the status and byte span are fixed. The first request may
 * then have its body cut short or misannounced before it is passed on for sending. Nothing is
 * remembered here between requests: the request count passed in tells the first from later ones.
 */
#include "standin/FileAnswer.h"

#include <limits>
#include <string>

#include "standin/ByteRange.h"
#include "standin/FileBody.h"
#include "standin/Html.h"
#include "standin/SongPage.h"

namespace standin {
namespace {

using httplib::Request;
using httplib::Response;

// An endless body is the file made too long ever to end.
constexpr std::size_t kEndlessBytes = std::numeric_limits<std::size_t>::max();

void SetError(Response& response, int status)
{
    response.status = status;
    response.set_content(ErrorPage(status), kHtml);
}

// The scenarios that answer something else than the file; false when the file is to be sent.
bool AnswerInstead(FileScenario scenario, bool firstRequest, const Song& song, Response& response)
{
    using enum FileScenario;
    // The plain forms stand in for the file on request 1 and let it through from request 2; the
    // Always forms never let it through.
    const bool verifyAudio = scenario == VerifyAudioAlways || (scenario == VerifyAudio && firstRequest);
    const bool verifyHtml = scenario == VerifyHtmlAlways || (scenario == VerifyHtml && firstRequest);
    if (verifyAudio || verifyHtml) {
        response.status = 200;
        response.set_content(VerificationPage(song), verifyAudio ? kAudio : kHtml);
    } else if (scenario == NotFound) {
        SetError(response, 404);
    } else if (scenario == UnavailableOnce && firstRequest) {
        // On later requests this scenario falls through to false, and the file is sent.
        SetError(response, 503);
        response.set_header("Retry-After", std::to_string(song.retryAfter.count()));
    } else {
        return false;
    }
    return true;
}

// A file that changes is its version 2 from the second request on.
SongFile FileServed(const Song& song, bool firstRequest)
{
    using enum FileScenario;
    const bool changed = (song.fileScenario == Changes || song.fileScenario == ChangesNoETag) && !firstRequest;
    const int version = changed ? 2 : 1;
    return song.fileScenario == Endless ? SongFile(song.file, kEndlessBytes, version, song.fileContent)
                                        : SongFile(song, version);
}

bool HonoursRange(FileScenario scenario)
{
    using enum FileScenario;
    // The two Close scenarios must stay out: their head is written with a fixed status 200, so a
    // part would go out labelled as the whole file.
    return scenario != NoRange && scenario != CloseDelimited && scenario != CloseReset && scenario != Endless;
}

Framing FramingOf(FileScenario scenario)
{
    using enum FileScenario;
    switch (scenario) {
    case Chunked:
    case ChunkedCut:
    case Endless:
        return Framing::Chunked;
    case CloseDelimited:
    case CloseReset:
        return Framing::Close;
    default:
        return Framing::Length;
    }
}

// Has to run before RangeAsked, which compares If-Range with the validators stored in the response
// here.
void SetFileHeaders(Response& response, const SongFile& file, FileScenario scenario)
{
    if (scenario != FileScenario::ChangesNoETag)
        response.set_header("ETag", file.ETag());
    response.set_header("Last-Modified", file.LastModified());
    response.set_header("Accept-Ranges", HonoursRange(scenario) ? "bytes" : "none");
}

// The range the request asks for, or the whole file when its If-Range names neither validator the
// answer carries: another version of the file.
ByteRange RangeAsked(const Request& request, const Response& response, std::size_t size)
{
    const std::string ifRange = request.get_header_value("If-Range");
    // When no ETag was set, the response gives an empty string for it, which a non-empty If-Range
    // cannot match.
    const bool sameVersion = ifRange.empty() || ifRange == response.get_header_value("ETag") ||
                             ifRange == response.get_header_value("Last-Modified");
    return sameVersion ? ReadRangeHeader(request.get_header_value("Range"), size) : ByteRange{};
}

// Sets the status, and the Content-Range of a part; gives the bytes the answer holds.
ByteRange SetRangeStatus(Response& response, ByteRange range, std::size_t size, FileScenario scenario)
{
    if (range.kind == ByteRange::Kind::Whole) {
        response.status = 200;
        return {ByteRange::Kind::Whole, 0, size - 1};
    }
    response.status = 206;
    // Moves the start but not the end: a request for bytes 500-999 of 2000 is answered with "bytes
    // 0-999/2000". The body is cut from the returned range, so header and bytes still agree.
    if (scenario == FileScenario::WrongRange)
        range.first = 0;
    response.set_header("Content-Range", "bytes " + std::to_string(range.first) + "-" + std::to_string(range.last) +
                                             "/" + std::to_string(size));
    return range;
}

// How the scenarios that fail the first request fail its body.
void FailFirstBody(FileScenario scenario, FileBody& body)
{
    using enum FileScenario;
    switch (scenario) {
    case LyingLength:
        // Only the promise grows: a 1000-byte body is announced as 2000, and after its 1000 bytes
        // the connection is closed.
        body.announced *= 2;
        break;
    case Cut:
    case ChunkedCut:
        // Half of this answer's bytes, rounded down, not half of the file: a 1001-byte range stops
        // after 500.
        body.sent = body.announced / 2;
        break;
    case Stalled:
    case Changes:
    case ChangesNoETag:
        // For the two changing scenarios this half comes from version 1; the next request is no
        // longer the first, so FileServed gives version 2.
        body.sent = body.announced / 2;
        body.shortEnd = ShortEnd::Hold;
        break;
    case CloseReset:
        body.sent = body.announced / 2;
        body.shortEnd = ShortEnd::Reset;
        break;
    default:
        break;
    }
}

}  // namespace

void AnswerSongFile(const Request& request, const Song& song, int requestCount, const StopSignal& stop,
                    ConnectionCounter& counter, Response& response)
{
    const FileScenario scenario = song.fileScenario;
    const bool firstRequest = requestCount == 1;
    if (AnswerInstead(scenario, firstRequest, song, response))
        return;
    SongFile file = FileServed(song, firstRequest);
    SetFileHeaders(response, file, scenario);
    const ByteRange asked = HonoursRange(scenario) ? RangeAsked(request, response, file.Size()) : ByteRange{};
    if (asked.kind == ByteRange::Kind::Unsatisfiable) {
        // Must return before SetRangeStatus, which treats whatever is not Whole as a part that can
        // be sent.
        SetError(response, 416);
        response.set_header("Content-Range", "bytes */" + std::to_string(file.Size()));
        return;
    }
    const ByteRange range = SetRangeStatus(response, asked, file.Size(), scenario);
    // Sent and announced start out equal, which stands for a complete body; FailFirstBody makes
    // them differ.
    FileBody body{std::move(file), range.first, range.Length(), range.Length()};
    if (firstRequest)
        FailFirstBody(scenario, body);
    SendFileBody(FramingOf(scenario), std::move(body), {request, stop, counter}, response);
}

}  // namespace standin
