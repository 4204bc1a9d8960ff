/*
 * Turns the texts of songs, playlists and links into single file names that fit the byte limits.
 * Unsafe characters are replaced while the text is still UTF-16; it is cut only as UTF-8, because
 * the limits count bytes. PortableFileName works on a name already in UTF-8, replacing what
 * stricter file systems refuse.
 */
#include "download/FileName.h"

#include <algorithm>

#include "text/ControlCharacter.h"
#include "text/Utf8.h"

namespace download {
namespace {

bool IsUnsafeInFileName(char16_t c)
{
    return c == u'/' || c == u'\\' || text::IsControlCharacter(c);
}

// What a final name has left once `used` of its bytes are taken.
std::size_t BytesLeft(std::size_t used)
{
    // The sizes are unsigned: without the test, a `used` past the maximum would wrap round to a
    // huge limit instead of 0.
    return kMaxFinalNameBytes > used ? kMaxFinalNameBytes - used : 0;
}

bool IsRefusedByFat(char c)
{
    return std::string_view("<>:\"\\|?*").find(c) != std::string_view::npos;
}

// The device names of Windows, upper case; COM¹ to COM³ and LPT¹ to LPT³ in UTF-8.
constexpr std::string_view kWindowsDevices[] = {
    "CON",  "PRN",  "AUX",  "NUL",  "CONIN$", "CONOUT$",
    "COM0", "COM1", "COM2", "COM3", "COM4", "COM5", "COM6", "COM7", "COM8", "COM9",
    "LPT0", "LPT1", "LPT2", "LPT3", "LPT4", "LPT5", "LPT6", "LPT7", "LPT8", "LPT9",
    "COM\xC2\xB9", "COM\xC2\xB2", "COM\xC2\xB3", "LPT\xC2\xB9", "LPT\xC2\xB2", "LPT\xC2\xB3",
};

// The part of `name` Windows reads as a device's name: up to the first dot, without the blanks
// before it.
std::string_view DeviceStem(std::string_view name)
{
    // Without a dot, find gives npos and substr takes the whole name. "aux .mp3" gives "aux " here
    // and "aux" after the loop.
    std::string_view stem = name.substr(0, name.find('.'));
    while (!stem.empty() && stem.back() == ' ')
        stem.remove_suffix(1);
    return stem;
}

bool EqualIgnoringAsciiCase(std::string_view a, std::string_view b)
{
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
        // Only a to z are folded, so the UTF-8 bytes of the superscript digits must match exactly.
        return (x >= 'a' && x <= 'z' ? x - 'a' + 'A' : x) == (y >= 'a' && y <= 'z' ? y - 'a' + 'A' : y);
    });
}

}  // namespace

bool IsWindowsDeviceName(std::string_view name)
{
    const std::string_view stem = DeviceStem(name);
    return std::any_of(std::begin(kWindowsDevices), std::end(kWindowsDevices),
                       [stem](std::string_view device) { return EqualIgnoringAsciiCase(stem, device); });
}

std::string SafeUtf8(std::u16string_view text)
{
    std::u16string safe(text);
    std::replace_if(safe.begin(), safe.end(), IsUnsafeInFileName, u'_');
    return text::ToUtf8(safe);
}

std::u16string_view Extension(std::u16string_view link)
{
    const auto dot = link.rfind(u'.');
    const auto slash = link.rfind(u'/');
    // A dot before the last slash belongs to an earlier part of the link: "a.b/c" has no
    // extension.
    if (dot == std::u16string_view::npos || (slash != std::u16string_view::npos && dot < slash))
        return {};
    return link.substr(dot);
}

std::string PaddedNumber(int number, int songCount)
{
    const std::string digits = std::to_string(number);
    const std::size_t width = std::to_string(songCount).size();
    // Song 7 of 120 has width 3 and gets two zeros; a number wider than the count gets none.
    return std::string(width > digits.size() ? width - digits.size() : 0, '0') + digits;
}

void TruncateUtf8(std::string& text, std::size_t limit)
{
    if (text.size() <= limit)
        return;
    // text[end] is the first byte to be dropped, and exists because the text is longer than the
    // limit. While it is a continuation byte (10xxxxxx) the cut would split a character, so it
    // moves back to the lead byte: "é" (C3 A9) cut to 1 byte leaves nothing.
    std::size_t end = limit;
    while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80)
        --end;
    text.resize(end);
}

std::string WithSuffix(std::string name, std::string_view suffix)
{
    TruncateUtf8(name, kMaxFileNameBytes > suffix.size() ? kMaxFileNameBytes - suffix.size() : 0);
    return name.append(suffix);
}

std::string SafeFileNamePart(std::u16string_view text)
{
    std::string part = SafeUtf8(text);
    TruncateUtf8(part, kMaxFileNameBytes);
    return part == "." || part == ".." ? std::string() : part;
}

std::string PlaylistFileName(std::u16string_view name)
{
    std::string stem = SafeUtf8(name);
    // 255 - 7 - 5 leaves the stem 243 bytes.
    TruncateUtf8(stem, kMaxFileNameBytes - kTemporarySuffixBytes - kPlaylistExtension.size());
    if (stem.empty() || stem == "." || stem == "..")
        return {};
    return stem + std::string(kPlaylistExtension);
}

std::string SongFileName(int number, int songCount, std::u16string_view name, std::u16string_view link)
{
    const std::string prefix = PaddedNumber(number, songCount) + ". ";
    // A link may end in a "dot" and any number of bytes: what the number leaves is its limit.
    std::string extension = SafeUtf8(Extension(link));
    // The extension is cut before the name, so a long name never costs it bytes. After "07. " it
    // may take 243 - 4 = 239 bytes; ".mp3" then leaves the name 235.
    TruncateUtf8(extension, BytesLeft(prefix.size()));
    std::string safeName = SafeUtf8(name);
    TruncateUtf8(safeName, BytesLeft(prefix.size() + extension.size()));
    return prefix + safeName + extension;
}

std::string PortableFileName(std::string_view name)
{
    std::string portable(name);
    std::replace_if(portable.begin(), portable.end(), IsRefusedByFat, '_');
    // Done before the device test, so that "con." is tested as "con" and becomes "con_".
    while (!portable.empty() && (portable.back() == '.' || portable.back() == ' '))
        portable.pop_back();
    if (IsWindowsDeviceName(portable))
        portable.insert(DeviceStem(portable).size(), "_");
    return portable.empty() ? "_" : portable;
}

}  // namespace download
