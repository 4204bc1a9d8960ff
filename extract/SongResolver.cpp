#include "extract/SongResolver.h"

#include <algorithm>
#include <optional>
#include <string_view>

#include "attempts/Attempts.h"
#include "attempts/MaxAttempts.h"
#include "extract/CharacterReferences.h"
#include "extract/PageAttempt.h"
#include "extract/PageMarkers.h"
#include "extract/ServiceAddresses.h"
#include "extract/TextSearch.h"
#include "messages/Translate.h"
#include "text/ControlCharacter.h"

namespace {

struct SongPage {
    std::u16string name;
    std::u16string link;
};

std::u16string PrivacyPolicyAddress()
{
    return std::u16string(kPartnerBaseUrl) + std::u16string(kPrivacyPolicyPath);
}

// Collapses every "%25" to "%", including those that a collapse forms ("%2525" -> "%").
std::u16string CollapseEscapedPercents(std::u16string_view text)
{
    std::u16string out;
    out.reserve(text.size());
    for (char16_t unit : text) {
        out.push_back(unit);
        if (out.ends_with(u"%25")) {
            // Not resize(size() - 2): GCC 12 warns falsely about it at -O2 (-Waggressive-loop-optimizations).
            out.pop_back();
            out.pop_back();
        }
    }
    return out;
}

bool HasControlCharacter(std::u16string_view text)
{
    return std::ranges::any_of(text, text::IsControlCharacter);
}

// The direct link: from "http://file" through the first ".mp3" after it, in any case. A link with a
// control character in it is none: it would break the report's one-link-a-line.
std::optional<std::u16string> CutLink(const std::u16string& page)
{
    const int privacy = Find(page, PrivacyPolicyAddress(), 0);
    if (privacy == -1)
        return std::nullopt;
    const int start = Find(page, kLinkStart, privacy);
    const int end = Find(page, kLinkEnd, start);
    if (start == -1 || end == -1)
        return std::nullopt;
    const std::u16string link =
        CollapseEscapedPercents(std::u16string(kServiceBaseUrl) + Mid(page, start, end - start));
    const int file = Find(link, kFileHost, 0);
    const int extension = FindNoCase(link, kExtension, file);
    if (file == -1 || extension == -1)
        return std::nullopt;
    std::u16string direct = Mid(link, file, extension - file + static_cast<int>(kExtension.size()));
    if (HasControlCharacter(direct))
        return std::nullopt;
    return direct;
}

// A page without the name cell still gives its link, with an empty name.
std::u16string CutName(const std::u16string& page)
{
    const int start = Find(page, kNameStart, 0);
    const int end = Find(page, kNameEnd, start);
    if (start == -1 || end == -1)
        return {};
    const int first = start + static_cast<int>(kNameStart.size());
    return DecodeNumericEntities(Mid(page, first, end - first));
}

// Why a song page that opened did not count, for whoever hears of its request.
constexpr const char* kNoLinkOnPage =
    messages::TrLater("no download link on the page (a verification-code page, or an error page)");

// A usable song page, or nothing when it is an error page, asks for a verification code or
// carries no link.
std::optional<SongPage> CutSongPage(const std::u16string& page)
{
    auto link = CutLink(page);
    if (!link)
        return std::nullopt;
    return SongPage{CutName(page), std::move(*link)};
}

}  // namespace

bool IsDirectLink(std::u16string_view link)
{
    const int extension = FindNoCase(link, kExtension, 0);
    return link.starts_with(kFileHost) && extension != -1 &&
           static_cast<std::size_t>(extension) + kExtension.size() == link.size() && !HasControlCharacter(link);
}

bool ResolveSong(std::u16string& strName, std::u16string& strLink, const std::u16string& strPageUrl,
                 const attempts::Pacing& pacing, const PageRequests& requests)
{
    const attempts::End end = attempts::Make(attempts::kMaxAttempts, pacing, [&](int attempt) {
        PageAttempt told(requests, attempt);
        const FetchedPage page = told.Fetch<std::u16string>(strPageUrl);
        if (!page.opened)
            return attempts::Outcome::Retry();
        auto song = CutSongPage(page.text);
        told.Tell(song ? std::string_view() : std::string_view(messages::Tr(kNoLinkOnPage)));
        if (!song)
            return attempts::Outcome::Retry();
        strName = std::move(song->name);
        strLink = std::move(song->link);
        return attempts::Outcome::Done();
    });
    return end == attempts::End::Done;
}
