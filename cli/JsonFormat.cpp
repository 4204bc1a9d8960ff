#include "cli/JsonFormat.h"

#include <nlohmann/json.hpp>

#include "cli/SongNotes.h"
#include "cli/TerminalText.h"
#include "text/Utf8.h"
#include "text/Utf8Path.h"

namespace cli {

namespace {

using Json = nlohmann::ordered_json;

// A text from outside, bytes as they came (a file's path, a reason naming it): nlohmann-json takes
// only UTF-8, so bytes that are not are read as every page is, each bad sequence U+FFFD.
Json Text(std::string_view bytes)
{
    return text::ToUtf8(text::FromUtf8(bytes));
}

Json SongObject(const SongEntry& song, const AlbumSongs& songs)
{
    Json object;
    object["number"] = song.nPlace + 1;
    object["name"] = text::ToUtf8(song.strName);
    object["link"] = text::ToUtf8(song.strLink);
    if (const SavedSong* file = songs.File(song.nPlace)) {
        object["file"] = Text(text::Utf8OfPath(file->path));
        if (!file->untagged.empty())
            object["untagged"] = Text(file->untagged);
    }
    return object;
}

Json NotSaved(const AlbumSongs& songs)
{
    Json notSaved = Json::array();
    songs.ForEachNotSaved([&](int place, const std::string& reason) {
        notSaved.push_back({{"number", place + 1}, {"reason", Text(reason)}});
    });
    return notSaved;
}

// The message with the line breaks a terminal prints, and without the final one; for an album
// --songs kept nothing of, the note that says so, the one reason for its status.
Json Message(const AlbumResult& result)
{
    if (KeepsNoSong(result))
        return NoSongKept(result.job);
    if (result.outcome == AlbumOutcome::Walked)
        return nullptr;
    std::string lines = TerminalText(result.text);
    lines.pop_back();
    return lines;
}

// The document is written as dump(2) would write it, but a song at a time: the whole album as one
// value would take many times the memory of its text. A value `depth` levels in is its own dump(2)
// with every line after the first indented by two spaces a level (no string holds a raw line break).
void AppendValue(std::string& out, const Json& value, int depth)
{
    const std::string text = value.dump(2);
    const std::string indent(static_cast<std::size_t>(2 * depth), ' ');
    for (const char c : text) {
        out.push_back(c);
        if (c == '\n')
            out += indent;
    }
}

// Writes the members in order as a dump(2) object would, `depth` levels in; each member writes its
// own value after its key.
class ObjectWriter {
public:
    ObjectWriter(std::string& out, int depth) : m_out(out), m_depth(depth) { m_out += '{'; }
    ~ObjectWriter() { m_out += m_members == 0 ? "}" : "\n" + Indent(m_depth) + "}"; }
    void Member(std::string_view key, const Json& value) { AppendValue(Key(key), value, m_depth + 1); }
    // An array of `count` elements, the element `index` given by `element`.
    template <typename Element>
    void Array(std::string_view key, std::size_t count, Element element)
    {
        std::string& out = Key(key);
        if (count == 0) {
            out += "[]";
            return;
        }
        out += '[';
        for (std::size_t index = 0; index < count; ++index) {
            out += (index == 0 ? "\n" : ",\n") + Indent(m_depth + 2);
            AppendValue(out, element(index), m_depth + 2);
        }
        out += "\n" + Indent(m_depth + 1) + "]";
    }

private:
    static std::string Indent(int depth) { return std::string(static_cast<std::size_t>(2 * depth), ' '); }
    std::string& Key(std::string_view key)
    {
        m_out += (m_members++ == 0 ? "\n" : ",\n") + Indent(m_depth + 1);
        AppendValue(m_out, Json(key), 0);
        m_out += ": ";
        return m_out;
    }
    std::string& m_out;
    int m_depth;
    int m_members = 0;
};

// Song numbers, counted from 1, of the places given.
void AppendSongNumbers(ObjectWriter& document, std::string_view key, const std::vector<std::int32_t>& places)
{
    document.Array(key, places.size(), [&](std::size_t index) { return Json(places[index] + 1); });
}

void AppendAlbumDocument(std::string& out, int depth, const std::u16string& address, const AlbumSongs& album)
{
    const AlbumResult& result = album.Result();
    ObjectWriter document(out, depth);
    document.Member("address", text::ToUtf8(address));
    document.Member("title", result.title ? Json(text::ToUtf8(*result.title)) : Json(nullptr));
    document.Member("songCount", result.job.nSongCount);
    // A song resolved but not saved is among the failed, not the songs.
    const ResolvedSongs& songs = result.job.songs;
    std::size_t next = 0;  // the next song to look at, in order
    document.Array("songs", songs.size() - album.UnsavedCount(), [&](std::size_t) {
        while (album.Unsaved(songs.Place(next)))
            ++next;
        return SongObject(songs[next++], album);
    });
    AppendSongNumbers(document, "failed", album.Failed());
    if (!result.job.skipped.empty())
        AppendSongNumbers(document, "archived", result.job.skipped);
    if (!result.job.unselected.empty())
        AppendSongNumbers(document, "unselected", result.job.unselected);
    document.Member("message", Message(result));
    if (album.Saving())
        document.Member("notSaved", NotSaved(album));
}

}  // namespace

CliOutput FormatJson(const std::u16string& address, const AlbumSongs& songs)
{
    CliOutput output;
    AppendAlbumDocument(output.out, 0, address, songs);
    output.out += '\n';
    return output;
}

std::string FormatJsonAlbums(const std::vector<AlbumEnd>& albums)
{
    std::string out;
    if (albums.empty())
        return "[]\n";
    for (std::size_t place = 0; place < albums.size(); ++place) {
        out += place == 0 ? "[\n  " : ",\n  ";
        const AlbumEnd& album = albums[place];
        if (album.songs)
            AppendAlbumDocument(out, 1, album.address, *album.songs);
        else
            AppendValue(out, {{"address", text::ToUtf8(album.address)}, {"error", Text(album.error)}}, 1);
    }
    return out + "\n]\n";
}

}  // namespace cli
