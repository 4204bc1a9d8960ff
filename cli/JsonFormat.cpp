#include "cli/JsonFormat.h"

#include <cstdio>

#include "cli/TerminalText.h"
#include "text/Utf8.h"

namespace {

std::string JsonEscape(char byte)
{
    switch (byte) {
    case '"':
        return "\\\"";
    case '\\':
        return "\\\\";
    case '\b':
        return "\\b";
    case '\f':
        return "\\f";
    case '\n':
        return "\\n";
    case '\r':
        return "\\r";
    case '\t':
        return "\\t";
    default:
        break;
    }
    if (static_cast<unsigned char>(byte) >= 0x20)
        return std::string(1, byte);
    char escaped[7];
    std::snprintf(escaped, sizeof escaped, "\\u%04X", static_cast<unsigned>(byte));
    return escaped;
}

std::string Quoted(std::string_view utf8)
{
    std::string json = "\"";
    for (const char byte : utf8)
        json += JsonEscape(byte);
    return json + "\"";
}

std::string SongObject(const SongEntry& song)
{
    return "{\"number\": " + text::ToUtf8(song.strNumber) + ", \"name\": " + JsonString(song.strName) +
           ", \"link\": " + JsonString(song.strLink) + "}";
}

std::string SongsArray(const AlbumJob& job)
{
    if (job.songs.empty())
        return "[]";
    std::string array = "[\n";
    for (std::size_t i = 0; i < job.songs.size(); ++i)
        array += "    " + SongObject(job.songs[i]) + (i + 1 < job.songs.size() ? ",\n" : "\n");
    return array + "  ]";
}

// The message with the line breaks a terminal prints, and without the final one.
std::string MessageValue(const AlbumResult& result)
{
    if (result.outcome == AlbumOutcome::Walked)
        return "null";
    const std::string lines = TerminalText(result.text);
    return Quoted(std::string_view(lines).substr(0, lines.size() - 1));
}

}  // namespace

std::string JsonString(std::u16string_view text)
{
    return Quoted(text::ToUtf8(text));
}

CliOutput FormatJson(const std::u16string& address, const AlbumResult& result)
{
    const AlbumJob& job = result.job;
    return {"{\n"
            "  \"address\": " +
                JsonString(address) +
                ",\n"
                "  \"songCount\": " +
                std::to_string(job.nSongCount) +
                ",\n"
                "  \"songs\": " +
                SongsArray(job) +
                ",\n"
                "  \"failed\": [" +
                FailedNumbers(job) +
                "],\n"
                "  \"message\": " +
                MessageValue(result) +
                "\n"
                "}\n",
            {}};
}
