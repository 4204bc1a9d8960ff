/*
 * Composes the lines standard error gets about an album, each made by NoteLine. SongNotes first
 * sorts out albums that were not walked, explained by PageNote, and those of which no song was
 * kept. For the rest it strings together the notes on missing links, archived songs and failed
 * saves. An empty string stands for nothing to say throughout, so the pieces can be appended
 * without checks.
 */
#include "cli/SongNotes.h"

#include "messages/ExplainedError.h"
#include "messages/Translate.h"
#include "text/Utf8.h"

namespace cli {
namespace {

// With the album "album 2 of 5 (X)" and the note "N" the line is "sorvane-cli: album 2 of 5 (X):
// N"; without an album it is "sorvane-cli: N".
std::string NoteLine(const std::string& album, const std::string& note)
{
    return "sorvane-cli: " +
           (album.empty() ? note : messages::Format(messages::Tr("%s: %s"), album.c_str(), note.c_str())) + "\n";
}

// A note that names songs by their numbers, from the message `sentence`, a format of how many, of
// how many in all, and the numbers: "2 of 11 songs have no link: 3, 7".
std::string SongsNote(const char* sentence, const std::vector<std::int32_t>& places, const AlbumJob& job,
                      const std::string& album)
{
    if (places.empty())
        return {};
    std::string numbers;
    for (const std::int32_t place : places)
        numbers += (numbers.empty() ? "" : ", ") + std::to_string(place + 1);
    // The order of these arguments binds every `sentence`, translations included: how many, of how
    // many, then the numbers. Places 2 and 6 of 11 songs give 2, 11 and "3, 7".
    return NoteLine(album, messages::Format(sentence, places.size(), job.nSongCount, numbers.c_str()));
}

std::string NotSavedNotes(const AlbumSongs& songs, const std::string& album)
{
    std::string notes;
    songs.ForEachNotSaved([&](int place, const std::string& reason) {
        notes +=
            NoteLine(album, messages::Format(messages::Tr("song %d was not saved: %s"), place + 1, reason.c_str()));
    });
    return notes;
}

// Why an album that ended with a message did: the message itself is the window's, and says only
// that the address did not work.
std::string PageNote(const AlbumResult& result, const std::string& album)
{
    // A stored exception can only be looked at by rethrowing it. It goes before the status, so an
    // album with both gets one line, about the failure.
    if (result.pageFailure) {
        try {
            std::rethrow_exception(result.pageFailure);
        } catch (const std::exception& error) {
            return NoteLine(album, messages::Format(messages::Tr("the album page could not be fetched: %s"),
                                                    messages::UserText(error).c_str()));
        }
    }
    // A status below 400 adds no line, as the server did not report an error.
    if (result.pageStatus >= 400)
        return NoteLine(album, messages::Format(messages::Tr("the server answered the album page with HTTP status %d"),
                                                result.pageStatus));
    return {};
}

}  // namespace

std::string SongNotes(OutputFormat format, const AlbumSongs& songs, const std::string& album)
{
    const AlbumResult& result = songs.Result();
    if (result.outcome != AlbumOutcome::Walked)
        return PageNote(result, album);
    const AlbumJob& job = result.job;
    // Among several albums, the line that names each one that failed says it.
    if (KeepsNoSong(result))
        return album.empty() ? NoteLine(album, NoSongKept(job)) : std::string();
    // The format decides which notes follow: Links gets all three kinds, Report drops the missing
    // links, and Json keeps only the songs not saved.
    std::string notes;
    if (format != OutputFormat::Report && format != OutputFormat::Json)
        notes += SongsNote(messages::Tr("%zu of %d songs have no link: %s"), job.failed, job, album);
    if (format != OutputFormat::Json)
        notes += SongsNote(messages::Tr("%zu of %d songs are in the download archive, not fetched again: %s"),
                           job.skipped, job, album);
    notes += NotSavedNotes(songs, album);
    return notes;
}

std::string UnlistedNotes(const std::map<int, std::string>& unlisted, const std::string& album)
{
    // The map is ordered by place, so the lines come in the album's order.
    std::string notes;
    for (const auto& [place, why] : unlisted)
        notes += NoteLine(album, messages::Format(messages::Tr("song %d was not listed: %s"), place + 1, why.c_str()));
    return notes;
}

std::string NoSongKept(const AlbumJob& job)
{
    return messages::Format(messages::Tr("--songs keeps none of the album's %d songs"), job.nSongCount);
}

// The count must be above 0, or an album that lists no songs would match with 0 of 0 and be blamed
// on --songs. With 11 songs, 11 unselected ones make this true and 10 do not.
bool KeepsNoSong(const AlbumResult& result)
{
    return result.outcome == AlbumOutcome::Walked && result.job.nSongCount > 0 &&
           result.job.unselected.size() == static_cast<std::size_t>(result.job.nSongCount);
}

std::string AlbumName(std::size_t number, std::size_t count, const std::u16string& address)
{
    return messages::Format(messages::Tr("album %zu of %zu (%s)"), number, count, text::ToUtf8(address).c_str());
}

}  // namespace cli
