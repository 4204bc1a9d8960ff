/*
 * Cuts song ids, names and file links out of served pages by plain text search. The cutting
 * functions don't depend on one another and keep no state, and they return strings of their own,
 * so a result outlives the page it came from. CutLink relies on the two helpers in the unnamed
 * namespace for doubled percent escapes and for letter case.
 */
#include "tests/standin/PageCuts.h"

#include <algorithm>
#include <cctype>

#include "standin/SongPage.h"

namespace standintest {
namespace {

constexpr std::string_view kNameMarker = "<tr class=\"meta-data-tr\"><td class=\"td-song-name\">";
// The marker is 10 characters long, so 11 also steps over the one character before the id.
constexpr std::size_t kIdOffset = 11;
constexpr std::size_t kIdLength = 17;

std::string CollapsedPercents(std::string text)
{
    // The search restarts at the front, so nested escapes collapse fully: "%25253A" becomes
    // "%253A", then "%3A".
    for (auto at = text.find("%25"); at != std::string::npos; at = text.find("%25"))
        text.erase(at + 1, 2);
    return text;
}

std::size_t FindNoCase(std::string_view text, std::string_view needle)
{
    // tolower is undefined for negative values, hence unsigned char.
    const auto found = std::ranges::search(
        text, needle, [](unsigned char a, unsigned char b) { return std::tolower(a) == std::tolower(b); });
    return found.empty() ? std::string_view::npos : static_cast<std::size_t>(found.begin() - text.begin());
}

}  // namespace

int Occurrences(std::string_view text, std::string_view needle)
{
    int count = 0;
    for (auto at = text.find(needle); at != std::string_view::npos; at = text.find(needle, at + needle.size()))
        ++count;
    return count;
}

std::vector<std::string> SongBlockIds(std::string_view albumPage)
{
    std::vector<std::string> ids;
    for (auto at = albumPage.find("<tbody id="); at != std::string_view::npos;
         at = albumPage.find("<tbody id=", at + 1))
        ids.emplace_back(albumPage.substr(at + kIdOffset, kIdLength));
    return ids;
}

std::string CutName(std::string_view songPage)
{
    const auto start = songPage.find(kNameMarker);
    if (start == std::string_view::npos)
        return "";
    const auto nameStart = start + kNameMarker.size();
    // Without "</td>" the count is huge and substr stops at the page's end.
    return std::string(songPage.substr(nameStart, songPage.find("</td>", nameStart) - nameStart));
}

std::string CutLink(std::string_view songPage)
{
    const auto policy = songPage.find(standin::kPrivacyPolicyAddress);
    // A find that starts at npos gives npos, so all three results can be checked together below.
    const auto start = songPage.find("/music/top100/url", policy);
    const auto end = songPage.find("\"><", start);
    if (policy == std::string_view::npos || start == std::string_view::npos || end == std::string_view::npos)
        return "";
    const std::string link = CollapsedPercents(std::string(songPage.substr(start, end - start)));
    const auto file = link.find("http://file");
    const auto extension = FindNoCase(link, ".mp3");
    if (file == std::string::npos || extension == std::string::npos || extension < file)
        return "";
    return link.substr(file, extension + 4 - file);
}

}  // namespace standintest
