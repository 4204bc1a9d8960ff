#include "cli/JsonFormat.h"

#include <nlohmann/json.hpp>

#include "cli/TerminalText.h"
#include "text/Utf8.h"

namespace cli {

namespace {

using Json = nlohmann::ordered_json;

// A text from outside, bytes as they came (a file's path, a reason naming it): nlohmann-json takes
// only UTF-8, so bytes that are not are read as every page is, each bad sequence U+FFFD.
Json Text(std::string_view bytes)
{
    return text::ToUtf8(text::FromUtf8(bytes));
}

Json SongObject(const SongEntry& song, const std::map<int, SavedSong>* saved)
{
    Json object;
    object["number"] = song.nPlace + 1;
    object["name"] = text::ToUtf8(song.strName);
    object["link"] = text::ToUtf8(song.strLink);
    if (saved && saved->contains(song.nPlace)) {
        const SavedSong& file = saved->at(song.nPlace);
        object["file"] = Text(file.path.string());
        if (!file.untagged.empty())
            object["untagged"] = Text(file.untagged);
    }
    return object;
}

Json NotSaved(const std::map<int, SavedSong>& saved)
{
    Json songs = Json::array();
    for (const auto& [place, song] : saved) {
        if (!song.saved)
            songs.push_back({{"number", place + 1}, {"reason", Text(song.reason)}});
    }
    return songs;
}

// Song numbers, counted from 1, of the places given.
Json SongNumbers(const std::vector<std::int32_t>& places)
{
    Json numbers = Json::array();
    for (const std::int32_t place : places)
        numbers.push_back(place + 1);
    return numbers;
}

// The message with the line breaks a terminal prints, and without the final one.
Json Message(const AlbumResult& result)
{
    if (result.outcome == AlbumOutcome::Walked)
        return nullptr;
    std::string lines = TerminalText(result.text);
    lines.pop_back();
    return lines;
}

Json AlbumDocument(const std::u16string& address, const AlbumResult& result, const std::map<int, SavedSong>* saved)
{
    Json document;
    document["address"] = text::ToUtf8(address);
    document["title"] = result.title ? Json(text::ToUtf8(*result.title)) : Json(nullptr);
    document["songCount"] = result.job.nSongCount;
    document["songs"] = Json::array();
    for (const SongEntry& song : result.job.songs)
        document["songs"].push_back(SongObject(song, saved));
    document["failed"] = SongNumbers(result.job.failed);
    if (!result.job.skipped.empty())
        document["archived"] = SongNumbers(result.job.skipped);
    document["message"] = Message(result);
    if (saved)
        document["notSaved"] = NotSaved(*saved);
    return document;
}

}  // namespace

CliOutput FormatJson(const std::u16string& address, const AlbumResult& result, const std::map<int, SavedSong>* saved)
{
    return {.out = AlbumDocument(address, result, saved).dump(2) + "\n"};
}

std::string FormatJsonAlbums(const std::vector<AlbumEnd>& albums)
{
    Json documents = Json::array();
    for (const AlbumEnd& album : albums) {
        if (album.result)
            documents.push_back(AlbumDocument(album.address, *album.result, album.saved ? &*album.saved : nullptr));
        else
            documents.push_back({{"address", text::ToUtf8(album.address)}, {"error", Text(album.error)}});
    }
    return documents.dump(2) + "\n";
}

}  // namespace cli
