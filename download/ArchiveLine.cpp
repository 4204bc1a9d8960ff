#include "download/ArchiveLine.h"

#include <algorithm>

#include "text/Blanks.h"
#include "text/PercentEncoding.h"
#include "text/Utf8.h"

namespace download {
namespace {

constexpr std::string_view kProgramWord = "sorvane";
// Longer than any id's key: an id is 17 code units, each at most 9 bytes once encoded.
constexpr std::size_t kLongestKey = 255;

// Whether ArchiveKey could have written `key`.
bool CouldBeKey(std::string_view key)
{
    return !key.empty() && key.size() <= kLongestKey && text::IsPercentEncoded(key);
}

}  // namespace

std::string ArchiveKey(std::u16string_view songId)
{
    return text::ToUtf8(text::PercentEncode(songId));
}

std::string ArchiveLine(std::u16string_view songId)
{
    return std::string(kProgramWord) + " " + ArchiveKey(songId) + "\n";
}

std::optional<std::string_view> ArchivedKey(std::string_view line)
{
    const std::string_view words = text::TrimmedBlanks(line);
    if (!words.starts_with(kProgramWord))
        return std::nullopt;
    const std::string_view rest = words.substr(kProgramWord.size());
    if (rest.empty() || (rest.front() != ' ' && rest.front() != '\t'))
        return std::nullopt;
    const std::string_view key = text::TrimmedBlanks(rest);
    if (!CouldBeKey(key))
        return std::nullopt;
    return key;
}

}  // namespace download
