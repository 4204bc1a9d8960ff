// CountSongs and the walk on any album page, as its bytes came, with every song page answered by one
// good page. The count is the number of download icons from position 1 on; once walked, every place
// stands in exactly one of the two lists, in album order; every song page request stays on the
// service's host and path, whatever the page puts where the song's id belongs.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "extract/AlbumJob.h"
#include "extract/ServiceAddresses.h"
#include "extract/SongWalk.h"
#include "extract/TextSearch.h"
#include "fuzz/FuzzCheck.h"
#include "platform/net/Transport.h"
#include "tests/support/ScriptedTransport.h"
#include "text/Utf8.h"

namespace {

// The page markers restated on purpose, so that the invariants do not take the code's word for them.
constexpr std::u16string_view kSongMarker = u"/music/images/download_icon.gif";
const std::string kSongPagePrefix = text::ToUtf8(kServiceBaseUrl) + "/music/top100/musicdownload?id=";
const std::string kGoodSongPage =
    "<tr class=\"meta-data-tr\"><td class=\"td-song-name\">&#22812;&#26354;</td>\n<a href=\"" +
    text::ToUtf8(kPartnerBaseUrl) +
    "/privatepolicy.html\">\n"
    "<a href=\"/music/top100/url?q=http://file3.top100.cn/201108/Yequ.mp3&amp;ct=rdl\"><img>";

bool IsHexDigit(char c)
{
    return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f');
}

bool IsUnreserved(char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '.' ||
           c == '_' || c == '~';
}

// The prefix, then only unreserved characters and %XX.
bool IsSongPageAddress(std::string_view url)
{
    if (!url.starts_with(kSongPagePrefix))
        return false;
    const std::string_view id = url.substr(kSongPagePrefix.size());
    for (std::size_t i = 0; i < id.size(); ++i) {
        if (IsUnreserved(id[i]))
            continue;
        if (id[i] != '%' || i + 2 >= id.size() || !IsHexDigit(id[i + 1]) || !IsHexDigit(id[i + 2]))
            return false;
        i += 2;
    }
    return true;
}

// Icons from position 1 on, up to the first U+0000 from there: texts end at it, as Find reads them.
int IconsFromPositionOne(const std::u16string& page)
{
    const std::u16string_view text = std::u16string_view(page).substr(0, page.find(u'\0', 1));
    int count = 0;
    for (auto pos = text.find(kSongMarker, 1); pos != std::u16string_view::npos; pos = text.find(kSongMarker, pos + 1))
        ++count;
    return count;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    AlbumJob job;
    CountSongs(bytes, job);
    FUZZ_REQUIRE(job.nSongCount == IconsFromPositionOne(text::FromUtf8(bytes)));

    ScriptedTransport transport;
    transport.OnRequest([&transport](const std::string& url) {
        FUZZ_REQUIRE(IsSongPageAddress(url));
        transport.Script(url, {ScriptedAnswer::Page(kGoodSongPage)});
    });
    const net::ScopedTransport scope(transport);
    ResolveAllSongs(job, std::string(bytes), nullptr, {});

    FUZZ_REQUIRE(job.songs.size() + job.failed.size() == static_cast<std::size_t>(job.nSongCount));
    // The good page resolves at once: a request for every resolved song and no other.
    FUZZ_REQUIRE(transport.Requests().size() == job.songs.size());
    std::vector<int> listed(job.songs.size() + job.failed.size(), 0);
    int previous = -1;
    for (const SongEntry& song : job.songs) {
        const int place = song.nPlace;
        FUZZ_REQUIRE(song.strNumber == FormatNumber(place + 1));
        FUZZ_REQUIRE(place > previous && place < job.nSongCount);
        ++listed[place];
        previous = place;
        FUZZ_REQUIRE(song.strName == u"夜曲" && song.strLink == u"http://file3.top100.cn/201108/Yequ.mp3");
    }
    previous = -1;
    for (const std::int32_t place : job.failed) {
        FUZZ_REQUIRE(place > previous && place < job.nSongCount);
        ++listed[place];
        previous = place;
    }
    for (const int times : listed)
        FUZZ_REQUIRE(times == 1);
    return 0;
}
