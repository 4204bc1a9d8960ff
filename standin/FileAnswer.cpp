#include "standin/FileAnswer.h"

#include <algorithm>
#include <functional>
#include <string>

#include "standin/ByteRange.h"
#include "standin/Html.h"
#include "standin/SongFile.h"
#include "standin/SongPage.h"

namespace standin {
namespace {

using httplib::Request;
using httplib::Response;

constexpr const char* kAudio = "audio/mpeg";
constexpr const char* kHtml = "text/html; charset=utf-8";
// Small enough that memory stays flat whatever the file's size, large enough to cost little.
constexpr std::size_t kChunkBytes = 64 * 1024;

// What goes over the wire for a body: `announced` bytes promised, the first `sent` of them sent
// (bytes of the file from `first`), then, when that is fewer, `afterShort` runs and the connection
// is closed.
struct Body {
    std::size_t first = 0;
    std::size_t sent = 0;
    std::size_t announced = 0;
    std::function<void()> afterShort = [] {};
};

void SetBody(Response& response, const SongFile& file, Body body)
{
    const std::size_t announced = body.announced;
    response.set_content_provider(
        announced, kAudio,
        [file, body = std::move(body)](std::size_t offset, std::size_t length, httplib::DataSink& sink) {
            if (offset >= body.sent) {
                body.afterShort();
                return false;
            }
            const std::size_t size = std::min({length, kChunkBytes, body.sent - offset});
            const std::string chunk = file.Bytes(body.first + offset, size);
            return sink.write(chunk.data(), chunk.size());
        });
}

void SetError(Response& response, int status)
{
    response.status = status;
    response.set_content(ErrorPage(status), kHtml);
}

// The range the request asks for, or the whole file when its If-Range names another version.
ByteRange RangeAsked(const Request& request, const SongFile& file)
{
    const std::string ifRange = request.get_header_value("If-Range");
    if (!ifRange.empty() && ifRange != file.ETag() && ifRange != kSongFileDate)
        return {};
    return ReadRangeHeader(request.get_header_value("Range"), file.Size());
}

// The scenarios that answer something else than the file; false when the file is to be sent.
bool AnswerInstead(FileScenario scenario, bool firstRequest, const Song& song, Response& response)
{
    using enum FileScenario;
    const bool verifyAudio = scenario == VerifyAudioAlways || (scenario == VerifyAudio && firstRequest);
    const bool verifyHtml = scenario == VerifyHtmlAlways || (scenario == VerifyHtml && firstRequest);
    if (verifyAudio || verifyHtml) {
        response.status = 200;
        response.set_content(VerificationPage(song), verifyAudio ? kAudio : kHtml);
    } else if (scenario == NotFound) {
        SetError(response, 404);
    } else if (scenario == UnavailableOnce && firstRequest) {
        SetError(response, 503);
        response.set_header("Retry-After", "1");
    } else {
        return false;
    }
    return true;
}

}  // namespace

void AnswerSongFile(const Request& request, const Song& song, int requestCount, const StopSignal& stop,
                    ConnectionCounter& counter, Response& response)
{
    using enum FileScenario;
    const FileScenario scenario = song.fileScenario;
    const bool firstRequest = requestCount == 1;
    if (AnswerInstead(scenario, firstRequest, song, response))
        return;
    const SongFile file(song);
    response.set_header("ETag", file.ETag());
    response.set_header("Last-Modified", kSongFileDate);
    response.set_header("Accept-Ranges", scenario == NoRange ? "none" : "bytes");
    ByteRange range = scenario == NoRange ? ByteRange{} : RangeAsked(request, file);
    const std::string size = std::to_string(file.Size());
    if (range.kind == ByteRange::Kind::Unsatisfiable) {
        SetError(response, 416);
        response.set_header("Content-Range", "bytes */" + size);
        return;
    }
    if (range.kind == ByteRange::Kind::Whole) {
        response.status = 200;
        range = {ByteRange::Kind::Whole, 0, file.Size() - 1};
    } else {
        response.status = 206;
        if (scenario == WrongRange)
            range.first = 0;
        response.set_header("Content-Range",
                            "bytes " + std::to_string(range.first) + "-" + std::to_string(range.last) + "/" + size);
    }
    Body body{range.first, range.Length(), range.Length()};
    if (firstRequest && (scenario == Cut || scenario == Stalled))
        body.sent = body.announced / 2;
    if (firstRequest && scenario == LyingLength)
        body.announced *= 2;
    if (firstRequest && scenario == Stalled)
        body.afterShort = [&request, &stop, &counter] { RawConnection(request, stop, counter).AwaitClose(); };
    SetBody(response, file, std::move(body));
}

}  // namespace standin
