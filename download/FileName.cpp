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
    return kMaxFinalNameBytes > used ? kMaxFinalNameBytes - used : 0;
}

bool IsRefusedByFat(char c)
{
    return std::string_view("<>:\"\\|?*").find(c) != std::string_view::npos;
}

}  // namespace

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
    if (dot == std::u16string_view::npos || (slash != std::u16string_view::npos && dot < slash))
        return {};
    return link.substr(dot);
}

std::string PaddedNumber(int number, int songCount)
{
    const std::string digits = std::to_string(number);
    const std::size_t width = std::to_string(songCount).size();
    return std::string(width > digits.size() ? width - digits.size() : 0, '0') + digits;
}

void TruncateUtf8(std::string& text, std::size_t limit)
{
    if (text.size() <= limit)
        return;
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
    TruncateUtf8(extension, BytesLeft(prefix.size()));
    std::string safeName = SafeUtf8(name);
    TruncateUtf8(safeName, BytesLeft(prefix.size() + extension.size()));
    return prefix + safeName + extension;
}

std::string PortableFileName(std::string_view name)
{
    std::string portable(name);
    std::replace_if(portable.begin(), portable.end(), IsRefusedByFat, '_');
    while (!portable.empty() && (portable.back() == '.' || portable.back() == ' '))
        portable.pop_back();
    return portable.empty() ? "_" : portable;
}

}  // namespace download
