/*
 * Turns an album's result into the plain output formats, split into text for standard output and
 * notes for standard error. The formats that list links share one walk over the songs and differ
 * only in the function that writes a song's lines. When the album did not end as walked, that walk
 * gives its message on the error side and lists nothing. Links and playlist titles lose their
 * control characters on the way, so that each keeps to its own line.
 */
#include "cli/TextFormats.h"

#include <cstdio>
#include <functional>

#include <algorithm>

#include "cli/TerminalText.h"
#include "download/FileName.h"
#include "messages/Translate.h"
#include "text/ControlCharacter.h"
#include "text/Utf8.h"

namespace cli {

namespace {

// A note on stderr that names songs by their numbers, from the message `sentence`, a format of how
// many, of how many in all, and the numbers: "sorvane-cli: 2 of 11 songs have no link: 3, 7".
std::string SongsNote(const char* sentence, const std::vector<std::int32_t>& places, const AlbumJob& job)
{
    // An empty note lets callers join notes or pass them on without checking whether there is
    // anything to tell.
    if (places.empty())
        return {};
    std::string numbers;
    // Places count from 0 and the note from 1: places 2 and 6 are written "3, 7".
    for (const std::int32_t place : places)
        numbers += (numbers.empty() ? "" : ", ") + std::to_string(place + 1);
    return "sorvane-cli: " + messages::Format(sentence, places.size(), job.nSongCount, numbers.c_str()) + "\n";
}

std::string FailureNote(const AlbumJob& job)
{
    return SongsNote(messages::Tr("%zu of %d songs have no link: %s"), job.failed, job);
}

std::string ArchivedNote(const AlbumJob& job)
{
    return SongsNote(messages::Tr("%zu of %d songs are in the download archive, not fetched again: %s"), job.skipped,
                     job);
}

// The lines `entry` gives for each resolved song with a link.
CliOutput ListResolvedSongs(const AlbumResult& result, const std::function<std::string(const SongEntry&)>& entry)
{
    if (result.outcome != AlbumOutcome::Walked)
        return {.err = TerminalText(result.text)};
    CliOutput output{.err = FailureNote(result.job) + ArchivedNote(result.job)};
    for (const SongEntry& song : result.job.songs) {
        if (!song.strLink.empty())
            output.out += entry(song);
    }
    return output;
}

}  // namespace

CliOutput FormatReport(const AlbumResult& result)
{
    // Empty only when the download archive held every song: nothing to list, not even a line.
    return {.out = result.text.empty() ? std::string() : TerminalText(result.text), .err = ArchivedNote(result.job)};
}

CliOutput FormatLinks(const AlbumResult& result)
{
    return ListResolvedSongs(result, [](const SongEntry& song) { return LinkLine(song.strLink); });
}

CliOutput FormatAria2(const AlbumResult& result, const SongFileNames& names)
{
    return ListResolvedSongs(result, [&](const SongEntry& song) {
        // LinkLine already ends the line, so "  out=" starts the next one; aria2 takes an indented
        // line as an option of the address above it.
        return LinkLine(song.strLink) + "  out=" + names.RelativePath(song, result.job.nSongCount) + "\n";
    });
}

std::string M3uHead(const AlbumResult& result)
{
    std::string head(kM3uHead);
    if (result.title)
        head += "#PLAYLIST:" + PlaylistText(*result.title) + "\n";
    return head;
}

CliOutput FormatM3uEntries(const AlbumResult& result, const std::map<int, SavedSong>* saved)
{
    return ListResolvedSongs(result, [&](const SongEntry& song) {
        std::string entry = "#EXTINF:-1," + PlaylistTitle(song, result.job.nSongCount) + "\n";
        // The map's key is the song's place counted from 0. A song without a saved file falls back
        // to its link, so the playlist still has an entry for it.
        if (saved && saved->contains(song.nPlace))
            return entry + LinkLine(text::FromUtf8(saved->at(song.nPlace).relativePath.string()));
        return entry + LinkLine(song.strLink);
    });
}

std::string PlaylistText(std::u16string_view text)
{
    std::u16string shown(text);
    std::replace_if(shown.begin(), shown.end(), text::IsControlCharacter, u' ');
    return text::ToUtf8(shown);
}

std::string PlaylistTitle(const SongEntry& song, int songCount)
{
    return download::SongFileName(song.nPlace + 1, songCount, u"", u"") + PlaylistText(song.strName);
}

std::string LinkLine(std::u16string_view link)
{
    std::string line;
    for (const char byte : text::ToUtf8(link)) {
        // Where char is signed, the bytes of a multi-byte UTF-8 character are negative and would
        // pass the test for codes below 0x20; the cast keeps such characters unescaped.
        const auto code = static_cast<unsigned char>(byte);
        // The line is empty only before the first byte, so "##a" becomes "%23#a": later blanks and
        // "#" stay.
        const bool readAsOptionOrComment = line.empty() && (byte == ' ' || byte == '#');
        if (code < 0x20 || code == 0x7F || readAsOptionOrComment) {
            char escaped[4];
            std::snprintf(escaped, sizeof escaped, "%%%02X", code);
            line += escaped;
        } else {
            line.push_back(byte);
        }
    }
    return line + "\n";
}

}  // namespace cli
