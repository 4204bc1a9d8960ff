// The stand-in's catalogue reader on any text: it either refuses the text with a CatalogueError or
// gives a catalogue the server can serve. Every album named on an "album" line is there, every song
// of an album is in the catalogue, no song is without an album, and every song has a 17-character
// id and a file from "http://file" to ".mp3" (any case).
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <set>
#include <sstream>
#include <string>
#include <string_view>

#include "fuzz/FuzzCheck.h"
#include "fuzz/TextChecks.h"
#include "standin/CatalogueFile.h"
#include "text/Utf8.h"

namespace {

// Takes the next field off the front of `line`; fields are separated by blanks, tabs and CRs.
std::string_view NextField(std::string_view& line)
{
    constexpr std::string_view kBlanks = " \t\r";
    line.remove_prefix(std::min(line.find_first_not_of(kBlanks), line.size()));
    const std::string_view field = line.substr(0, line.find_first_of(kBlanks));
    line.remove_prefix(field.size());
    return field;
}

// The second field of each line whose first is "album".
std::set<std::string, std::less<>> AlbumIds(std::string_view text)
{
    std::set<std::string, std::less<>> ids;
    while (!text.empty()) {
        const auto end = std::min(text.find('\n'), text.size());
        std::string_view line = text.substr(0, end);
        text.remove_prefix(std::min(end + 1, text.size()));
        if (NextField(line) == "album")
            ids.emplace(NextField(line));
    }
    return ids;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);
    std::istringstream stream(text);
    standin::Catalogue catalogue;
    try {
        catalogue = standin::ParseCatalogue(stream);
    } catch (const standin::CatalogueError&) {
        return 0;
    }

    std::size_t songsOfAlbums = 0;
    for (const std::string& id : AlbumIds(text)) {
        const standin::Album* album = catalogue.FindAlbum(id);
        FUZZ_REQUIRE(album != nullptr && album->id == id);
        for (const std::string& songId : album->songIds)
            FUZZ_REQUIRE(catalogue.FindSong(songId) != nullptr);
        songsOfAlbums += album->songIds.size();
    }
    FUZZ_REQUIRE(songsOfAlbums == catalogue.Songs().size());
    for (const auto& [id, song] : catalogue.Songs()) {
        FUZZ_REQUIRE(id == song.id && text::ToUtf8(text::FromUtf8(id)) == id && text::FromUtf8(id).size() == 17);
        FUZZ_REQUIRE(song.file.starts_with("http://file") && fuzz::EndsWithMp3InAnyCase(std::string_view(song.file)));
    }
    return 0;
}
