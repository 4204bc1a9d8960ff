#include "cli/TextFormats.h"

#include <cstdio>
#include <functional>

#include <algorithm>

#include "cli/TerminalText.h"
#include "download/FileName.h"
#include "extract/Report.h"
#include "text/ControlCharacter.h"
#include "text/Utf8.h"
#include "text/Utf8Path.h"

namespace cli {

namespace {

// The lines `entry` gives for each resolved song with a link.
CliOutput ListResolvedSongs(const AlbumResult& result, const std::function<std::string(const SongEntry&)>& entry)
{
    if (result.outcome != AlbumOutcome::Walked)
        return {.err = TerminalText(result.text)};
    CliOutput output;
    for (const SongEntry& song : result.job.songs) {
        if (!song.strLink.empty())
            output.out += entry(song);
    }
    return output;
}

}  // namespace

CliOutput FormatReport(const AlbumResult& result)
{
    if (result.outcome != AlbumOutcome::Walked)
        return {.out = TerminalText(result.text)};
    // Written as it is made, never held as the window's text too.
    std::string out;
    WriteReport(result.job, [&out](std::u16string_view piece) { AppendTerminalText(piece, out); });
    // Empty only when the download archive held every song: nothing to list, not even a line.
    if (!out.empty() && out.back() != '\n')
        out += '\n';
    return {.out = std::move(out)};
}

CliOutput FormatLinks(const AlbumResult& result)
{
    return ListResolvedSongs(result, [](const SongEntry& song) { return LinkLine(song.strLink); });
}

CliOutput FormatAria2(const AlbumResult& result, const SongFileNames& names, bool saving)
{
    SongFileNames named = names;
    named.albumTitle = result.title;
    std::map<int, std::string> unlisted;
    CliOutput output = ListResolvedSongs(result, [&](const SongEntry& song) {
        const std::string path = named.RelativePath(song, result.job.nSongCount);
        if (auto why = named.NameListedBefore(path, song.nPlace)) {
            // Saving, the song was not saved for it, and its note says so already.
            if (!saving)
                unlisted[song.nPlace] = std::move(*why);
            return std::string();
        }
        return LinkLine(song.strLink) + "  out=" + path + "\n";
    });
    output.unlisted = std::move(unlisted);
    return output;
}

std::string M3uHead(const AlbumResult& result)
{
    std::string head(kM3uHead);
    if (result.title)
        head += "#PLAYLIST:" + PlaylistText(*result.title) + "\n";
    return head;
}

CliOutput FormatM3uEntries(const AlbumSongs& songs)
{
    const AlbumResult& result = songs.Result();
    return ListResolvedSongs(result, [&](const SongEntry& song) {
        const std::string entry = "#EXTINF:-1," + PlaylistTitle(song, result.job.nSongCount) + "\n";
        if (!songs.Saving())
            return entry + LinkLine(song.strLink);
        // A playlist of the saved files has no line for a song that has none.
        const SavedSong* file = songs.File(song.nPlace);
        if (!file)
            return std::string();
        return entry + LinkLine(text::FromUtf8(text::Utf8OfPath(file->relativePath)));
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
