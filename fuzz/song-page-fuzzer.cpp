// The song page cut: the fuzzer's bytes are the song's download page, served by the scripted
// transport on every request. A resolved song's link runs from "http://file" to ".mp3" (any case)
// with no control character in it, after one request; a page that cannot give one is asked for
// 26 times and leaves the outputs alone.
#include <cstddef>
#include <cstdint>
#include <string>

#include "attempts/MaxAttempts.h"
#include "extract/ServiceAddresses.h"
#include "extract/SongResolver.h"
#include "extract/TextSearch.h"
#include "fuzz/FuzzCheck.h"
#include "fuzz/TextChecks.h"
#include "platform/net/Transport.h"
#include "tests/support/ScriptedTransport.h"
#include "text/ControlCharacter.h"
#include "text/Utf8.h"

namespace {

// The page markers restated on purpose, so that the invariants do not take the code's word for them.
const std::string kSongUrl = text::ToUtf8(kServiceBaseUrl) + "/music/top100/musicdownload?id=S0000000000000001";

bool HasControlCharacter(std::u16string_view text)
{
    for (const char16_t unit : text) {
        if (text::IsControlCharacter(unit))
            return true;
    }
    return false;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string page(reinterpret_cast<const char*>(data), size);
    ScriptedTransport transport;
    transport.Script(kSongUrl, {ScriptedAnswer::Page(page)});
    const net::ScopedTransport scope(transport);

    const std::u16string kOldName = u"old name";
    const std::u16string kOldLink = u"old link";
    std::u16string name = kOldName;
    std::u16string link = kOldLink;
    const bool resolved = ResolveSong(name, link, text::FromUtf8(kSongUrl));

    // Only a page with the privacy-policy address can be a song page.
    const std::u16string privacyPolicy = std::u16string(kPartnerBaseUrl) + u"/privatepolicy.html";
    if (Find(text::FromUtf8(page), privacyPolicy, 0) == -1)
        FUZZ_REQUIRE(!resolved);

    if (!resolved) {
        FUZZ_REQUIRE(transport.RequestsFor(kSongUrl) == attempts::kMaxRetries + 1);
        FUZZ_REQUIRE(name == kOldName && link == kOldLink);
        return 0;
    }
    FUZZ_REQUIRE(transport.RequestsFor(kSongUrl) == 1);
    FUZZ_REQUIRE(link.starts_with(u"http://file"));
    FUZZ_REQUIRE(fuzz::EndsWithMp3InAnyCase(std::u16string_view(link)));
    FUZZ_REQUIRE(!HasControlCharacter(link));
    return 0;
}
