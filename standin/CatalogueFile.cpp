#include "standin/CatalogueFile.h"

#include <algorithm>
#include <cctype>
#include <fstream>
#include <limits>
#include <optional>
#include <utility>

#include "text/Blanks.h"
#include "text/Decimal.h"
#include "text/PercentEncoding.h"
#include "text/Utf8.h"

namespace standin {
namespace {

constexpr std::size_t kIdLength = 17;
// The carriage return counts as a blank because getline leaves it at the end of a line that ends
// in CR LF.
constexpr std::string_view kBlanks = " \t\r";

// Takes the next blank-separated field off the front of `rest`.
std::string_view TakeField(std::string_view& rest)
{
    // With no field left, find_first_not_of gives npos, which is cut to the size: `rest` ends up
    // empty and so does the field. Callers see a missing field as an empty one.
    const auto start = std::min(rest.find_first_not_of(kBlanks), rest.size());
    rest.remove_prefix(start);
    const std::string_view field = rest.substr(0, rest.find_first_of(kBlanks));
    rest.remove_prefix(field.size());
    return field;
}

// The message names the limit only when the caller set one: "x" with 86400 gives "is not a count
// up to 86400".
int ParseCount(std::string_view text, int max = std::numeric_limits<int>::max())
{
    const auto count = text::ParseDecimal(text, 0, max);
    if (count)
        return *count;
    const std::string notACount = "\"" + std::string(text) + "\" is not a count";
    throw CatalogueError(max == std::numeric_limits<int>::max() ? notACount
                                                                : notACount + " up to " + std::to_string(max));
}

// "verify=25" with key "verify" gives "25"; a token with another key gives nothing.
std::optional<std::string_view> ValueOf(std::string_view token, std::string_view key)
{
    // The size test comes first so that the character after the key exists. That character must be
    // "=", so "drip-head=5" does not match the key "drip". "verify=" does match and gives an empty
    // value.
    if (token.size() <= key.size() || !token.starts_with(key) || token[key.size()] != '=')
        return std::nullopt;
    return token.substr(key.size() + 1);
}

CatalogueError UnknownScenario(std::string_view token)
{
    return CatalogueError("unknown scenario \"" + std::string(token) + "\"");
}

// One scenario a line may name: `word` as it stands ("empty-body"), or a key that takes a value
// when it ends in "=" ("status=" for "status=503"); `apply` puts what it says into the line's
// record, the value given ("" for a plain word).
template <class Record>
struct Scenario {
    std::string_view word;
    void (*apply)(Record& record, std::string_view value);
};

// What `token` gives as the scenario `word`: its value, "" for a plain word; nothing when it is
// another scenario.
std::optional<std::string_view> AsScenario(std::string_view token, std::string_view word)
{
    if (word.ends_with('='))
        return ValueOf(token, word.substr(0, word.size() - 1));
    return token == word ? std::optional<std::string_view>("") : std::nullopt;
}

// Applies the first of `scenarios` that `token` names.
template <class Record, std::size_t N>
void ApplyScenario(const Scenario<Record> (&scenarios)[N], std::string_view token, Record& record)
{
    for (const auto& [word, apply] : scenarios) {
        if (const auto value = AsScenario(token, word)) {
            apply(record, *value);
            return;
        }
    }
    throw UnknownScenario(token);
}

// What an album line says of the songs listed under it.
struct SongDefaults {
    // Set by the album's "generate=N" and put back to 0 by ReadSong once the songs are made, so a
    // second song line adds a single song.
    int generate = 0;  // songs still to be made from the next song line
    std::size_t fileSize = kDefaultSongFileBytes;
};

// An album line's record: the album, and what it says of its songs.
struct AlbumLine {
    Album album;
    SongDefaults songs;
};

void ApplyAlbumScenario(std::string_view token, AlbumLine& record)
{
    constexpr Scenario<AlbumLine> kScenarios[] = {
        {"normal", [](AlbumLine&, std::string_view) {}},
        {"empty-body", [](AlbumLine& line, std::string_view) { line.album.emptyBody = true; }},
        {"status=", [](AlbumLine& line, std::string_view value) { line.album.status = ParseCount(value); }},
        {"extra-icons=", [](AlbumLine& line, std::string_view value) { line.album.extraIcons = ParseCount(value); }},
        {"generate=", [](AlbumLine& line, std::string_view value) { line.songs.generate = ParseCount(value); }},
        {"file-size=",
         [](AlbumLine& line, std::string_view value) {
             line.songs.fileSize = static_cast<std::size_t>(ParseCount(value));
             if (line.songs.fileSize == 0)
                 throw CatalogueError("a song file holds at least one byte");
         }},
        {"broken-bytes", [](AlbumLine& line, std::string_view) { line.album.brokenBytes = true; }},
    };
    ApplyScenario(kScenarios, token, record);
}

// An album's scenarios, separated by commas: "generate=300,file-size=1048576".
void ApplyAlbumScenarios(std::string_view tokens, AlbumLine& line)
{
    for (std::size_t start = 0; start <= tokens.size();) {
        const auto end = std::min(tokens.find(',', start), tokens.size());
        ApplyAlbumScenario(tokens.substr(start, end - start), line);
        start = end + 1;
    }
}

// The value `token` names in a table of names, if any.
template <class Value, std::size_t N>
std::optional<Value> Named(const std::pair<std::string_view, Value> (&names)[N], std::string_view token)
{
    for (const auto& [name, value] : names) {
        if (token == name)
            return value;
    }
    return std::nullopt;
}

// The scenarios that say only how the connection ends.
std::optional<Delivery> DeliveryNamed(std::string_view token)
{
    // Dripped and Redirect are not in the table because they need a value; ApplySongScenario reads
    // them as "drip=N" and "redirect=...".
    constexpr std::pair<std::string_view, Delivery> kNames[] = {
        {"drop", Delivery::Dropped},
        {"cut", Delivery::Cut},
        {"silent", Delivery::Silent},
        {"stall", Delivery::Stalled},
        {"endless", Delivery::Endless},
        {"not-http", Delivery::NotHttp},
        {"long-header", Delivery::LongHeaderLine},
        {"many-headers", Delivery::ManyHeaderLines},
    };
    return Named(kNames, token);
}

// A day: a host that asks for longer is as good as gone.
constexpr int kMaxRetryAfterSeconds = 86'400;

FileScenario FileScenarioNamed(std::string_view name)
{
    constexpr std::pair<std::string_view, FileScenario> kNames[] = {
        {"normal", FileScenario::Normal},
        {"cut", FileScenario::Cut},
        {"no-range", FileScenario::NoRange},
        {"verify-audio", FileScenario::VerifyAudio},
        {"verify-audio-always", FileScenario::VerifyAudioAlways},
        {"verify-html", FileScenario::VerifyHtml},
        {"verify-html-always", FileScenario::VerifyHtmlAlways},
        {"lying-length", FileScenario::LyingLength},
        {"stall", FileScenario::Stalled},
        {"404", FileScenario::NotFound},
        {"wrong-range", FileScenario::WrongRange},
        {"503-once", FileScenario::UnavailableOnce},
        {"chunked", FileScenario::Chunked},
        {"chunked-cut", FileScenario::ChunkedCut},
        {"close-delimited", FileScenario::CloseDelimited},
        {"close-reset", FileScenario::CloseReset},
        {"huge-length", FileScenario::HugeLength},
        {"endless", FileScenario::Endless},
        {"changes", FileScenario::Changes},
        {"changes-no-etag", FileScenario::ChangesNoETag},
    };
    if (const auto scenario = Named(kNames, name))
        return *scenario;
    throw CatalogueError("unknown file scenario \"" + std::string(name) + "\"");
}

FileContent FileContentNamed(std::string_view name)
{
    constexpr std::pair<std::string_view, FileContent> kNames[] = {
        {"mp3", FileContent::Mp3},
        {"id3v23", FileContent::Id3v23},
        {"id3v24", FileContent::Id3v24},
        {"aac", FileContent::Aac},
    };
    if (const auto content = Named(kNames, name))
        return *content;
    throw CatalogueError("unknown file content \"" + std::string(name) + "\"");
}

// "retry-after=N" is "503-once" asking for N seconds; a huge file is huge whatever its album says.
void ApplyFileScenario(std::string_view name, Song& song)
{
    // The value of "file=" can itself be a key and value: "file=retry-after=5" arrives here as
    // "retry-after=5" and is split once more. The table of names holds no such entry, so this has
    // to come before the lookup.
    if (const auto seconds = ValueOf(name, "retry-after")) {
        song.fileScenario = FileScenario::UnavailableOnce;
        song.retryAfter = std::chrono::seconds(ParseCount(*seconds, kMaxRetryAfterSeconds));
        return;
    }
    song.fileScenario = FileScenarioNamed(name);
    // Replaces the album's file size, which ReadSong has put into the song beforehand.
    if (song.fileScenario == FileScenario::HugeLength)
        song.fileSize = kHugeSongFileBytes;
}

void ApplySongScenario(std::string_view token, Song& record)
{
    using std::chrono::milliseconds;
    constexpr Scenario<Song> kScenarios[] = {
        {"normal", [](Song&, std::string_view) {}},
        {"verify=always", [](Song& song, std::string_view) { song.codeRequests = std::numeric_limits<int>::max(); }},
        {"verify=", [](Song& song, std::string_view value) { song.codeRequests = ParseCount(value); }},
        {"delay=", [](Song& song, std::string_view value) { song.delay = milliseconds(ParseCount(value)); }},
        {"drip-head=",
         [](Song& song, std::string_view value) { song.headDripInterval = milliseconds(ParseCount(value)); }},
        {"drip=",
         [](Song& song, std::string_view value) {
             song.delivery = Delivery::Dripped;
             song.dripInterval = milliseconds(ParseCount(value));
         }},
        {"redirect=",
         [](Song& song, std::string_view value) {
             song.delivery = Delivery::Redirect;
             song.redirect = value;
         }},
        {"file=", [](Song& song, std::string_view value) { ApplyFileScenario(value, song); }},
        {"content=", [](Song& song, std::string_view value) { song.fileContent = FileContentNamed(value); }},
        {"html-name", [](Song& song, std::string_view) { song.nameIsHtml = true; }},
        {"broken-bytes", [](Song& song, std::string_view) { song.brokenBytes = true; }},
    };
    if (const auto delivery = DeliveryNamed(token))
        record.delivery = *delivery;
    else
        ApplyScenario(kScenarios, token, record);
}

// The program reads an id as UTF-8 and counts it in UTF-16 code units; an id that is not UTF-8
// would reach it changed, each bad byte as U+FFFD.
void CheckId(std::string_view id)
{
    const std::u16string decoded = text::FromUtf8(id);
    // Encoding the decoded text again must give the same bytes. A bad byte has become U+FFFD by
    // then, which is written as three other bytes, so the comparison fails.
    if (text::ToUtf8(decoded) != id)
        throw CatalogueError("id \"" + std::string(id) + "\" is not UTF-8");
    // Units are counted, not characters: one character outside the Basic Multilingual Plane takes
    // two, so it fits with 15 ASCII letters.
    if (decoded.size() != kIdLength)
        throw CatalogueError("id \"" + std::string(id) + "\" is not 17 characters long");
}

// An id as written in the file, where "%0D%0A" stands for a line break and "%25" for "%", so
// that it can hold what a line of blank-separated fields cannot.
std::string DecodedId(std::string_view written)
{
    if (auto id = text::PercentDecode(written))
        return std::move(*id);
    throw CatalogueError("id \"" + std::string(written) + "\" has a \"%\" without two hex digits");
}

bool EndsWithMp3(std::string_view file)
{
    if (file.size() < 4)
        return false;
    std::string extension(file.substr(file.size() - 4));
    // Only the copy is lowered; the address keeps its own case, and ".MP3" is accepted.
    std::ranges::transform(extension, extension.begin(), [](unsigned char c) { return std::tolower(c); });
    return extension == ".mp3";
}

void CheckSong(const Song& song)
{
    CheckId(song.id);
    if (!song.file.starts_with("http://file") || !EndsWithMp3(song.file))
        throw CatalogueError("file \"" + song.file + "\" does not run from http://file to .mp3");
}

// Each run of "#" becomes `number`, zero-padded to the run's length: "a##b" and 7 give "a07b".
std::string WithNumber(std::string_view pattern, int number)
{
    std::string result;
    for (std::size_t i = 0; i < pattern.size();) {
        // Length of the run of "#" at i, or 0 when another character stands there. A run that
        // reaches the end of the pattern gives npos, which is cut to the size.
        const auto run = std::min(pattern.find_first_not_of('#', i), pattern.size()) - i;
        if (run == 0) {
            result.push_back(pattern[i++]);
            continue;
        }
        const std::string digits = std::to_string(number);
        // A number longer than the run is written in full, not cut: "s#" and 12 give "s12". An id
        // then grows past its fixed length and CheckId refuses it, so the run must be wide enough
        // for the highest number.
        result.append(run > digits.size() ? run - digits.size() : 0, '0').append(digits);
        i += run;
    }
    return result;
}

// Reads one line at a time; songs go to the album read last.
class CatalogueReader {
public:
    void Read(std::string_view line)
    {
        std::string_view rest = line;
        const std::string_view kind = TakeField(rest);
        // Skips blank lines and comments. The "#" needs no blank after it, but it counts only at
        // the start of the first field.
        if (kind.empty() || kind.starts_with('#'))
            return;
        if (kind == "album")
            ReadAlbum(rest);
        else if (kind == "song")
            ReadSong(rest);
        else
            throw CatalogueError("a line starts with album, song or #, not \"" + std::string(kind) + "\"");
    }

    // Moves the catalogue out, so it is meant to be called once, after the last line.
    Catalogue Take() { return std::move(m_catalogue); }

private:
    void ReadAlbum(std::string_view rest)
    {
        AlbumLine line;
        line.album.id = DecodedId(TakeField(rest));
        CheckId(line.album.id);
        ApplyAlbumScenarios(TakeField(rest), line);
        line.album.title = text::TrimmedBlanks(rest);
        m_albumId = line.album.id;
        m_songs = line.songs;
        m_catalogue.AddAlbum(std::move(line.album));
    }

    void ReadSong(std::string_view rest)
    {
        Song song;
        song.id = DecodedId(TakeField(rest));
        song.fileSize = m_songs.fileSize;  // before the scenario, which may change it
        ApplySongScenario(TakeField(rest), song);
        song.file = TakeField(rest);
        // What is left after the three fields is the name, so it may contain blanks, as an album's
        // title may.
        song.name = text::TrimmedBlanks(rest);
        // Without "generate" the line is one song, and any "#" in it stays as it is. Otherwise the
        // line is a pattern: "generate=3" makes songs 1, 2 and 3 from it, each with its number in
        // the id, file and name. An id without "#" would repeat, and AddSong throws at the second
        // copy.
        if (m_songs.generate == 0) {
            Add(std::move(song));
            return;
        }
        for (int number = 1; number <= m_songs.generate; ++number)
            Add(Numbered(song, number));
        m_songs.generate = 0;
    }

    // Takes the song by value, so the caller's pattern is still whole for the next number.
    static Song Numbered(Song song, int number)
    {
        song.id = WithNumber(song.id, number);
        song.file = WithNumber(song.file, number);
        song.name = WithNumber(song.name, number);
        return song;
    }

    void Add(Song song)
    {
        // Checks the finished song, after numbering, because a pattern's id has its final length
        // only then.
        CheckSong(song);
        m_catalogue.AddSong(m_albumId, std::move(song));
    }

    Catalogue m_catalogue;
    // Id of the album read last. Before the first album line it matches none, so AddSong throws
    // for a song that comes too early.
    std::string m_albumId;
    SongDefaults m_songs;
};

}  // namespace

Catalogue ParseCatalogue(std::istream& text)
{
    CatalogueReader reader;
    std::string line;
    // Blank lines and comments are counted too, so the number in a message is the one an editor
    // shows.
    for (int number = 1; std::getline(text, line); ++number) {
        try {
            reader.Read(line);
        } catch (const CatalogueError& error) {
            throw CatalogueError("line " + std::to_string(number) + ": " + error.what());
        }
    }
    return reader.Take();
}

Catalogue LoadCatalogue(const std::filesystem::path& path)
{
    std::ifstream file(path);
    if (!file)
        throw CatalogueError("cannot read " + path.string());
    try {
        return ParseCatalogue(file);
    } catch (const CatalogueError& error) {
        throw CatalogueError(path.string() + ", " + error.what());
    }
}

}  // namespace standin
