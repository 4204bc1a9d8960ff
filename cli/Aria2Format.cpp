/*
 * Turns an album's resolved songs into aria2 input in which each song also gets an "out=" line
 * with a file name. FormatAria2 hands ListResolvedSongs a callback that makes this line for a
 * song, and Aria2FileName puts the name together. Only the song's own name is ever shortened, so
 * the number in front and the extension stay whole.
 */
#include "cli/Aria2Format.h"

#include <algorithm>
#include <string_view>

#include "cli/LinkList.h"
#include "extract/Text.h"
#include "text/ControlCharacter.h"
#include "text/Utf8.h"

namespace {

constexpr std::size_t kMaxFileNameBytes = 255;  // NAME_MAX of the common Linux file systems

bool IsUnsafeInFileName(char16_t c)
{
    return c == u'/' || c == u'\\' || text::IsControlCharacter(c);
}

std::string SafeUtf8(std::u16string text)
{
    std::replace_if(text.begin(), text.end(), IsUnsafeInFileName, u'_');
    return text::ToUtf8(text);
}

// A dot counts only after the last slash: "a.b/song.mp3" gives ".mp3", but "a.b/song" gives "".
std::u16string Extension(std::u16string_view link)
{
    const auto dot = link.rfind(u'.');
    const auto slash = link.rfind(u'/');
    if (dot == std::u16string_view::npos || (slash != std::u16string_view::npos && dot < slash))
        return {};
    return std::u16string(link.substr(dot));
}

std::u16string PaddedNumber(const std::u16string& number, int songCount)
{
    const std::size_t width = FormatNumber(songCount).size();
    // With 120 songs the width is 3, so "7" becomes "007". The comparison comes first because the
    // unsigned subtraction would wrap for a longer number.
    return std::u16string(width > number.size() ? width - number.size() : 0, u'0') + number;
}

// Cuts UTF-8 text to at most `limit` bytes without splitting a character.
void TruncateUtf8(std::string& text, std::size_t limit)
{
    if (text.size() <= limit)
        return;
    std::size_t end = limit;
    // Bytes of the form 10xxxxxx continue a character, so stepping back over them reaches the
    // first byte of the character that crosses the limit, which is then dropped whole.
    while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80)
        --end;
    text.resize(end);
}

}  // namespace

std::string Aria2FileName(const SongEntry& song, int songCount)
{
    const std::string number = text::ToUtf8(PaddedNumber(song.strNumber, songCount)) + ". ";
    const std::string extension = SafeUtf8(Extension(song.strLink));
    std::string name = SafeUtf8(song.strName);
    const std::size_t fixed = number.size() + extension.size();
    // "07. " and ".mp3" take 8 bytes, which leaves 247 for the name.
    TruncateUtf8(name, kMaxFileNameBytes > fixed ? kMaxFileNameBytes - fixed : 0);
    return number + name + extension;
}

CliOutput FormatAria2(const AlbumResult& result)
{
    return ListResolvedSongs(result, [&result](const SongEntry& song) {
        return "  out=" + Aria2FileName(song, result.job.nSongCount) + "\n";
    });
}
