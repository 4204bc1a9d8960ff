/*
 * Turns an album result into link lines for standard output and a note for standard error.
 * ListResolvedSongs takes each song's link through LinkLine and lets the caller's callback append
 * lines of its own; a result that was not walked yields its message alone.
 */
#include "cli/LinkList.h"

#include <cstdio>

#include "cli/TerminalText.h"
#include "text/Utf8.h"

namespace {

// "sorvane-cli: 2 of 11 songs have no link: 3, 7"
std::string FailureNote(const AlbumJob& job)
{
    if (job.failed.empty())
        return {};
    return "sorvane-cli: " + std::to_string(job.failed.size()) + " of " + std::to_string(job.nSongCount) +
           " songs have no link: " + FailedNumbers(job) + "\n";
}

}  // namespace

std::string LinkLine(std::u16string_view link)
{
    std::string line;
    for (const char byte : text::ToUtf8(link)) {
        // Without the cast, where char is signed, a UTF-8 byte such as 0xC3 would be negative,
        // count as below 0x20 and be escaped.
        const auto code = static_cast<unsigned char>(byte);
        if (code < 0x20 || code == 0x7F) {
            // Room for "%0A" and the terminating null.
            char escaped[4];
            std::snprintf(escaped, sizeof escaped, "%%%02X", code);
            line += escaped;
        } else {
            line.push_back(byte);
        }
    }
    return line + "\n";
}

CliOutput ListResolvedSongs(const AlbumResult& result, const std::function<std::string(const SongEntry&)>& optionLines)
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
