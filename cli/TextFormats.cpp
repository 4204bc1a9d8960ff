#include "cli/TextFormats.h"

#include <algorithm>
#include <cstdio>
#include <functional>

#include "cli/TerminalText.h"
#include "text/ControlCharacter.h"
#include "text/Utf8.h"

namespace cli {

namespace {

constexpr std::size_t kMaxFileNameBytes = 255;  // NAME_MAX of the common Linux file systems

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

bool IsUnsafeInFileName(char16_t c)
{
    return c == u'/' || c == u'\\' || text::IsControlCharacter(c);
}

std::string SafeUtf8(std::u16string text)
{
    std::replace_if(text.begin(), text.end(), IsUnsafeInFileName, u'_');
    return text::ToUtf8(text);
}

std::u16string Extension(std::u16string_view link)
{
    const auto dot = link.rfind(u'.');
    const auto slash = link.rfind(u'/');
    if (dot == std::u16string_view::npos || (slash != std::u16string_view::npos && dot < slash))
        return {};
    return std::u16string(link.substr(dot));
}

// The song's number with zeros in front, as wide as the album's song count: "007".
std::string PaddedNumber(int number, int songCount)
{
    const std::string digits = std::to_string(number);
    const std::size_t width = std::to_string(songCount).size();
    return std::string(width > digits.size() ? width - digits.size() : 0, '0') + digits;
}

// What a file name has left once `used` of its bytes are taken.
std::size_t BytesLeft(std::size_t used)
{
    return kMaxFileNameBytes > used ? kMaxFileNameBytes - used : 0;
}

// Cuts UTF-8 text to at most `limit` bytes without splitting a character.
void TruncateUtf8(std::string& text, std::size_t limit)
{
    if (text.size() <= limit)
        return;
    std::size_t end = limit;
    while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80)
        --end;
    text.resize(end);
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
    const std::string number = PaddedNumber(song.nPlace + 1, songCount) + ". ";
    // A link may end in a "dot" and any number of bytes: what the number leaves is its limit.
    std::string extension = SafeUtf8(Extension(song.strLink));
    TruncateUtf8(extension, BytesLeft(number.size()));
    std::string name = SafeUtf8(song.strName);
    TruncateUtf8(name, BytesLeft(number.size() + extension.size()));
    return number + name + extension;
}

}  // namespace cli
