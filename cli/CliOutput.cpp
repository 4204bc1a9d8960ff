/*
 * Turns finished albums into the texts for standard output and standard error, and into an exit
 * status. FormatOne picks the writer for the format and adds the song notes; FormatOutcome wraps
 * it for a single album and FormatAlbums for several, each putting the m3u head in once. The texts
 * are only built here: RunAlbums writes them out.
 */
#include "cli/CliOutput.h"

#include <algorithm>

#include "cli/JsonFormat.h"
#include "cli/SongNotes.h"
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
    if (!album.songs)
        return album.error;
    // Asked before the text is read, because a job that kept no song is explained from the job
    // itself.
    if (KeepsNoSong(album.songs->Result()))
        return NoSongKept(album.songs->Job());
    const std::string message = text::ToUtf8(album.songs->Result().text);
    // "A\r\nB" gives "A"; without a '\r', find returns npos and substr keeps the whole message.
    return message.substr(0, message.find('\r'));
}

// One album in `format`, with the notes on its songs; `album` names it among several. m3u gives
// its entries alone, without the playlist's head.
CliOutput FormatOne(OutputFormat format, const std::u16string& address, const AlbumSongs& songs,
                    const SongFileNames& names, const std::string& album)
{
    const AlbumResult& result = songs.Result();
    CliOutput output;
    switch (format) {
    case OutputFormat::Links:
        output = FormatLinks(result);
        break;
    case OutputFormat::Aria2:
        output = FormatAria2(result, names, songs.Saving());
        break;
    case OutputFormat::Json:
        output = FormatJson(address, songs);
        break;
    case OutputFormat::M3u:
        output = FormatM3uEntries(songs);
        break;
    case OutputFormat::Report:
        output = FormatReport(result);
        break;
    }
    // Appended, so that whatever the format put in err itself stays in front of the notes.
    output.err += SongNotes(format, songs, album) + UnlistedNotes(output.unlisted, album);
    return output;
}

}  // namespace

CliOutput FormatOutcome(OutputFormat format, const std::u16string& address, const AlbumSongs& songs,
                        const SongFileNames& names)
{
    CliOutput output = FormatOne(format, address, songs, names, {});
    if (format == OutputFormat::M3u)
        output.out.insert(0, M3uHead(songs.Result()));
    return output;
}

CliOutput FormatAlbum(OutputFormat format, const AlbumEnd& album)
{
    if (!album.songs)
        return ErrorOutput(album);
    return FormatOutcome(format, album.address, *album.songs, album.names);
}

// `given` counts the addresses asked for, which is more than albums.size() when a disk error ended
// the run early: if two of five ran, the second is still named as 2 of 5.
CliOutput FormatAlbums(OutputFormat format, const std::vector<AlbumEnd>& albums, std::size_t given)
{
    CliOutput output;
    // The array is built whole here, so for this format the loop below adds only notes.
    if (format == OutputFormat::Json)
        output.out = FormatJsonAlbums(albums);
    if (format == OutputFormat::M3u)
        output.out = kM3uHead;
    for (std::size_t place = 0; place < albums.size(); ++place) {
        const AlbumEnd& album = albums[place];
        if (!album.songs)
            continue;  // named below
        const std::string name = AlbumName(place + 1, given, album.address);
        if (format == OutputFormat::Json) {
            output.err += SongNotes(format, *album.songs, name);  // the album is in the array above
            continue;
        }
        CliOutput one = FormatOne(format, album.address, *album.songs, album.names, name);
        if (format == OutputFormat::Report)
            one.out = (place == 0 ? "" : "\n") + ("==> " + text::ToUtf8(album.address) + " <==\n") + one.out;
        output.out += one.out;
        output.err += one.err;
        output.unlisted.merge(one.unlisted);  // whether any was, for the status
    }
    // A second pass, so that the failures stand after the notes of all the albums. An album with
    // SomeFailed is not named here, since it did give output above.
    for (std::size_t place = 0; place < albums.size(); ++place) {
        const ExitStatus status = StatusOf(albums[place]);
        if (status == ExitStatus::Error || status == ExitStatus::NoAlbum)
            output.err +=
                "sorvane-cli: " +
                messages::Format(messages::Tr("album %zu of %zu failed: %s: %s"), place + 1, given,
                                 text::ToUtf8(albums[place].address).c_str(), WhyItFailed(albums[place]).c_str()) +
                "\n";
    }
    return output;
}

ExitStatus StatusOf(const AlbumResult& result)
{
    // The failed list alone is not enough: an album that kept no song can have an empty one and
    // would pass for Success.
    if (result.outcome != AlbumOutcome::Walked || KeepsNoSong(result))
        return ExitStatus::NoAlbum;
    return result.job.failed.empty() ? ExitStatus::Success : ExitStatus::SomeFailed;
}

ExitStatus WorstStatus(const std::vector<AlbumEnd>& albums)
{
    // Worst first: the rank is the position here, not the enum's number. SomeFailed (position 2)
    // followed by NoAlbum (position 1) ends as NoAlbum. A status missing from the array is found
    // at its end, ranks behind Success and is never chosen, so a new status that an album can end
    // with has to be added.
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
