// The album page read as its bytes came against the page decoded whole first: for any bytes, the
// same count, the same songs (numbers, places, ids, page addresses) and the same title. The decoded
// way is kept here as it was, cutting at positions and lengths in code units of the decoded text.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "extract/AlbumJob.h"
#include "extract/AlbumTitle.h"
#include "extract/CharacterReferences.h"
#include "extract/PageMarkers.h"
#include "extract/ServiceAddresses.h"
#include "extract/SongWalk.h"
#include "extract/TextSearch.h"
#include "fuzz/FuzzCheck.h"
#include "text/ControlCharacter.h"
#include "text/PercentEncoding.h"
#include "text/Utf8.h"

namespace decoded {

constexpr std::u16string_view kDecodedSongMarker = u"/music/images/download_icon.gif";
constexpr std::u16string_view kDecodedSongBlock = u"<tbody id=";
constexpr int kSongIdOffset = static_cast<int>(kDecodedSongBlock.size()) + 1;

int CountSongs(const std::u16string& page)
{
    int count = 0;
    for (int pos = Find(page, kDecodedSongMarker, 1); pos != -1; pos = Find(page, kDecodedSongMarker, pos + 1))
        ++count;
    return count;
}

std::vector<SongEntry> ListSongs(const std::u16string& page, int count)
{
    std::vector<SongEntry> songs;
    int block = 0;
    for (int place = 0; place < count; ++place) {
        SongEntry& song = songs.emplace_back(NumberedSong(place));
        if (block != -1)
            block = Find(page, kDecodedSongBlock, block + 1);
        if (block == -1)
            continue;
        song.strId = Mid(page, block + kSongIdOffset, kSongIdLength);
        song.strPageUrl = std::u16string(kServiceBaseUrl) + std::u16string(kSongPagePath) + text::PercentEncode(song.strId);
    }
    return songs;
}

bool IsSpace(char16_t unit)
{
    return std::u16string_view(u" \t\n\f\r").find(unit) != std::u16string_view::npos;
}

// The first start of `tag` at or after `from`, ASCII letters in any case; -1 when none.
int FindAnyCase(const std::u16string& page, std::u16string_view tag, int from)
{
    std::u16string lower = page;
    for (char16_t& unit : lower)
        unit = unit >= u'A' && unit <= u'Z' ? static_cast<char16_t>(unit + 32) : unit;
    const auto found = lower.find(tag, static_cast<std::size_t>(from));
    return found == std::u16string::npos ? -1 : static_cast<int>(found);
}

std::optional<std::u16string> AlbumTitle(const std::u16string& page)
{
    int start = -1;
    for (int tag = FindAnyCase(page, u"<title", 0); tag >= 0; tag = FindAnyCase(page, u"<title", tag + 1)) {
        const int after = tag + 6;
        if (after >= static_cast<int>(page.size()))
            return std::nullopt;
        if (page[after] == u'>' || page[after] == u'/' || IsSpace(page[after])) {
            const int close = Find(page, u">", after);
            if (close < 0)
                return std::nullopt;
            start = close + 1;
            break;
        }
    }
    if (start < 0)
        return std::nullopt;
    const int end = FindAnyCase(page, u"</title", start);
    if (end < 0)
        return std::nullopt;
    // Control characters dropped, runs of blanks between words made one space.
    std::u16string title;
    bool spaceDue = false;
    for (const char16_t unit : DecodeNumericEntities(Mid(page, start, end - start))) {
        if (IsSpace(unit))
            spaceDue = !title.empty();
        else if (!text::IsControlCharacter(unit)) {
            if (spaceDue)
                title += u' ';
            spaceDue = false;
            title += unit;
        }
    }
    if (title.empty())
        return std::nullopt;
    return title;
}

}  // namespace decoded

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const std::u16string page = text::FromUtf8(bytes);

    AlbumJob job;
    CountSongs(bytes, job);
    const int count = decoded::CountSongs(page);
    FUZZ_REQUIRE(job.nSongCount == count);

    // Past the count too, so that songs without a block of their own are compared as well.
    const std::vector<SongEntry> expected = decoded::ListSongs(page, count + 2);
    const SongList songs = ListSongs(bytes, count + 2);
    FUZZ_REQUIRE(static_cast<std::size_t>(songs.Count()) == expected.size());
    for (std::size_t place = 0; place < expected.size(); ++place) {
        const SongEntry song = songs.Entry(static_cast<int>(place));
        FUZZ_REQUIRE(song.nPlace == expected[place].nPlace);
        FUZZ_REQUIRE(song.strNumber == expected[place].strNumber);
        FUZZ_REQUIRE(song.strId == expected[place].strId);
        FUZZ_REQUIRE(song.strPageUrl == expected[place].strPageUrl);
    }
    FUZZ_REQUIRE(AlbumTitle(bytes) == decoded::AlbumTitle(page));
    return 0;
}
