/*
 * Chooses the formatter for the finished albums and joins what each gives for stdout and stderr.
 * FormatAlbum serves a command with one album and goes through FormatOutcome, while FormatAlbums
 * builds one document out of several. Formats that have a frame around all albums, the JSON array
 * and the m3u head, get it once there, before the loop over the albums. The status functions rank
 * the same results for the exit code.
 */
#include "cli/CliOutput.h"

#include <algorithm>

#include "cli/JsonFormat.h"
#include "cli/TextFormats.h"
#include "messages/Translate.h"
#include "text/Utf8.h"

namespace cli {
namespace {

// What an album that ended with an error gives: nothing on stdout, the error on stderr.
CliOutput ErrorOutput(const AlbumEnd& album)
{
    return {.err = "sorvane-cli: " + album.error + "\n"};
}

// Why an album of several failed, for stderr: its error, or its message's first line.
std::string WhyItFailed(const AlbumEnd& album)
{
    if (!album.result)
        return album.error;
    // Message lines are cut at the first '\r'. Without one, find gives npos and substr keeps the
    // whole message.
    const std::string message = text::ToUtf8(album.result->text);
    return message.substr(0, message.find('\r'));
}

}  // namespace

CliOutput FormatOutcome(OutputFormat format, const std::u16string& address, const AlbumResult& result,
                        const std::map<int, SavedSong>* saved, const SongFileNames& names)
{
    switch (format) {
    case OutputFormat::Links:
        return FormatLinks(result);
    case OutputFormat::Aria2:
        return FormatAria2(result, names);
    case OutputFormat::Json:
        return FormatJson(address, result, saved);
    case OutputFormat::M3u: {
        CliOutput output = FormatM3uEntries(result, saved);
        // The entries come without a head so that FormatAlbums can join those of several albums; a
        // single album gets its own head here.
        output.out.insert(0, M3uHead(result));
        return output;
    }
    case OutputFormat::Report:
        break;
    }
    // Report leaves the switch and ends here, so the function also returns a value for an enum
    // value that no case names.
    return FormatReport(result);
}

CliOutput FormatAlbum(OutputFormat format, const AlbumEnd& album)
{
    if (!album.result)
        return ErrorOutput(album);
    return FormatOutcome(format, album.address, *album.result, album.saved ? &*album.saved : nullptr, album.names);
}

CliOutput FormatAlbums(OutputFormat format, const std::vector<AlbumEnd>& albums)
{
    CliOutput output;
    // The array already holds every album, failed ones included, so the loop below skips this
    // format.
    if (format == OutputFormat::Json)
        output.out = FormatJsonAlbums(albums);
    if (format == OutputFormat::M3u)
        output.out = kM3uHead;
    for (const AlbumEnd& album : albums) {
        if (!album.result)
            continue;  // named below
        const std::map<int, SavedSong>* saved = album.saved ? &*album.saved : nullptr;
        CliOutput one;
        switch (format) {
        case OutputFormat::Json:
            continue;
        case OutputFormat::M3u:
            // FormatOutcome would put a head before each album's entries, in the middle of the
            // list.
            one = FormatM3uEntries(*album.result, saved);
            break;
        case OutputFormat::Report:
            one = FormatReport(*album.result);
            // A blank line goes before each heading except that of the first album in the list.
            one.out =
                (&album == &albums.front() ? "" : "\n") + ("==> " + text::ToUtf8(album.address) + " <==\n") + one.out;
            break;
        default:
            one = FormatOutcome(format, album.address, *album.result, saved, album.names);
        }
        output.out += one.out;
        output.err += one.err;
    }
    // A second pass puts these notes after what all the albums gave for stderr. SomeFailed gets no
    // note here, as such an album did give output.
    for (std::size_t place = 0; place < albums.size(); ++place) {
        const ExitStatus status = StatusOf(albums[place]);
        if (status == ExitStatus::Error || status == ExitStatus::NoAlbum)
            output.err +=
                "sorvane-cli: " +
                messages::Format(messages::Tr("album %zu of %zu failed: %s: %s"), place + 1, albums.size(),
                                 text::ToUtf8(albums[place].address).c_str(), WhyItFailed(albums[place]).c_str()) +
                "\n";
    }
    return output;
}

ExitStatus StatusOf(const AlbumResult& result)
{
    if (result.outcome != AlbumOutcome::Walked)
        return ExitStatus::NoAlbum;
    return result.job.failed.empty() ? ExitStatus::Success : ExitStatus::SomeFailed;
}

// The numeric values do not follow severity, since Error is 1 and SomeFailed is 3, so the position
// in kOrder decides. NoAlbum at 1 and SomeFailed at 2 give NoAlbum. An empty list gives Success.
ExitStatus WorstStatus(const std::vector<AlbumEnd>& albums)
{
    constexpr ExitStatus kOrder[] = {ExitStatus::Error, ExitStatus::NoAlbum, ExitStatus::SomeFailed,
                                     ExitStatus::Success};
    ExitStatus worst = ExitStatus::Success;
    for (const AlbumEnd& album : albums) {
        const ExitStatus status = StatusOf(album);
        if (std::find(std::begin(kOrder), std::end(kOrder), status) <
            std::find(std::begin(kOrder), std::end(kOrder), worst))
            worst = status;
    }
    return worst;
}

}  // namespace cli
