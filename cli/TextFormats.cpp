#include "cli/TextFormats.h"

#include <cstdio>
#include <functional>

#include "cli/TerminalText.h"
#include "download/FileName.h"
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
    return "sorvane-cli: " + std::to_string(job.failed.size()) + " of " + std::to_string(job.nSongCount) +
           " songs have no link: " + numbers + "\n";
}

// Each song's link line, then the lines `optionLines` gives for it, if any.
CliOutput ListResolvedSongs(const AlbumResult& result,
                            const std::function<std::string(const SongEntry&)>& optionLines = {})
{
    if (result.outcome != AlbumOutcome::Walked)
        return {{}, TerminalText(result.text)};
    CliOutput output{{}, FailureNote(result.job)};
    for (const SongEntry& song : result.job.songs) {
        if (song.strLink.empty())
            continue;
        output.out += LinkLine(song.strLink);
        if (optionLines)
            output.out += optionLines(song);
    }
    return output;
}

}  // namespace

CliOutput FormatReport(const AlbumResult& result)
{
    return {TerminalText(result.text), {}};
}

CliOutput FormatLinks(const AlbumResult& result)
{
    return ListResolvedSongs(result);
}

CliOutput FormatAria2(const AlbumResult& result)
{
    return ListResolvedSongs(result, [&result](const SongEntry& song) {
        return "  out=" + Aria2FileName(song, result.job.nSongCount) + "\n";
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

std::string Aria2FileName(const SongEntry& song, int songCount)
{
    return download::SongFileName(song.nPlace + 1, songCount, song.strName, song.strLink);
}

}  // namespace cli
