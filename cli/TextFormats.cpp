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

// "sorvane-cli: 2 of 11 songs have no link: 3, 7"
std::string FailureNote(const AlbumJob& job)
{
    if (job.failed.empty())
        return {};
    std::string numbers;
    for (const std::int32_t place : job.failed)
        numbers += (numbers.empty() ? "" : ", ") + std::to_string(place + 1);
    return "sorvane-cli: " +
           messages::Format(messages::Tr("%zu of %d songs have no link: %s"), job.failed.size(), job.nSongCount,
                            numbers.c_str()) +
           "\n";
}

// The lines `entry` gives for each resolved song with a link.
CliOutput ListResolvedSongs(const AlbumResult& result, const std::function<std::string(const SongEntry&)>& entry)
{
    if (result.outcome != AlbumOutcome::Walked)
        return {{}, TerminalText(result.text)};
    CliOutput output{{}, FailureNote(result.job)};
    for (const SongEntry& song : result.job.songs) {
        if (!song.strLink.empty())
            output.out += entry(song);
    }
    return output;
}

// A title in a playlist keeps every character a player shows; a line break or another control
// character, which would break the playlist's lines, becomes a blank.
std::string OneLine(std::u16string title)
{
    std::replace_if(title.begin(), title.end(), text::IsControlCharacter, u' ');
    return text::ToUtf8(title);
}

std::string PlaylistTitle(const SongEntry& song, int songCount)
{
    return download::SongFileName(song.nPlace + 1, songCount, u"", u"") + OneLine(song.strName);
}

}  // namespace

CliOutput FormatReport(const AlbumResult& result)
{
    return {TerminalText(result.text), {}};
}

CliOutput FormatLinks(const AlbumResult& result)
{
    return ListResolvedSongs(result, [](const SongEntry& song) { return LinkLine(song.strLink); });
}

CliOutput FormatAria2(const AlbumResult& result, const SongFileNames& names)
{
    return ListResolvedSongs(result, [&](const SongEntry& song) {
        return LinkLine(song.strLink) + "  out=" + names.RelativePath(song, result.job.nSongCount) + "\n";
    });
}

std::string M3uHead(const AlbumResult& result)
{
    std::string head(kM3uHead);
    if (result.title)
        head += "#PLAYLIST:" + OneLine(*result.title) + "\n";
    return head;
}

CliOutput FormatM3uEntries(const AlbumResult& result, const std::map<int, SavedSong>* saved)
{
    return ListResolvedSongs(result, [&](const SongEntry& song) {
        std::string entry = "#EXTINF:-1," + PlaylistTitle(song, result.job.nSongCount) + "\n";
        if (saved && saved->contains(song.nPlace))
            return entry + LinkLine(text::FromUtf8(saved->at(song.nPlace).relativePath.string()));
        return entry + LinkLine(song.strLink);
    });
}

std::string LinkLine(std::u16string_view link)
{
    std::string line;
    for (const char byte : text::ToUtf8(link)) {
        const auto code = static_cast<unsigned char>(byte);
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
