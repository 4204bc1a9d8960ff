#include "cli/JsonFormat.h"

#include <nlohmann/json.hpp>

#include "cli/TerminalText.h"
#include "text/Utf8.h"

namespace cli {

namespace {

using Json = nlohmann::ordered_json;

Json SongObject(const SongEntry& song)
{
    Json object;
    object["number"] = song.nPlace + 1;
    object["name"] = text::ToUtf8(song.strName);
    object["link"] = text::ToUtf8(song.strLink);
    return object;
}

Json FailedSongNumbers(const AlbumJob& job)
{
    Json numbers = Json::array();
    for (const std::int32_t place : job.failed)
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

}  // namespace

CliOutput FormatJson(const std::u16string& address, const AlbumResult& result)
{
    Json document;
    document["address"] = text::ToUtf8(address);
    document["songCount"] = result.job.nSongCount;
    document["songs"] = Json::array();
    for (const SongEntry& song : result.job.songs)
        document["songs"].push_back(SongObject(song));
    document["failed"] = FailedSongNumbers(result.job);
    document["message"] = Message(result);
    return {document.dump(2) + "\n", {}};
}

}  // namespace cli
