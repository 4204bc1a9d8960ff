#pragma once

#include <chrono>
#include <functional>
#include <map>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace standin {

// How the connection that carries a song page ends.
enum class Delivery {
    Whole,  // the page, complete
    Dropped,  // closed after the request is read, with no answer at all
    Cut,  // closed inside the body: the headers announce more than is sent
    Silent,  // nothing is ever sent; held open until the client gives up
    Stalled,  // half the body is sent, then nothing more until the client gives up
    Endless,  // a body without end: the page over and over, until the client gives up
    NotHttp,  // the page behind a status line that is not HTTP's
    LongHeaderLine,  // the page behind a header line of a megabyte
    ManyHeaderLines,  // the page behind ten thousand header lines
    Redirect,  // a redirect to Song::redirect
    Dripped,  // the whole page announced, then sent one byte every Song::dripInterval
};

// What a request for a song's file gets, the song's page being unaffected. The scenarios marked
// "first" play on the first request for the file alone, so that a client that tries again succeeds.
enum class FileScenario {
    Normal,  // the file, honouring Range
    Cut,  // first: the answer's length announced, half of it sent, then the connection closed
    NoRange,  // always the whole file with 200, whatever Range asks
    VerifyAudio,  // first: the verification-code page, 200, Content-Type audio/mpeg
    VerifyAudioAlways,  // the same on every request
    VerifyHtml,  // first: the verification-code page, 200, Content-Type text/html
    VerifyHtmlAlways,  // the same on every request
    LyingLength,  // first: twice the answer's length announced, the answer sent, the connection closed
    Stalled,  // first: half the answer sent, then nothing more until the client gives up
    NotFound,  // always 404 with an error page
    WrongRange,  // a Range request is answered from the file's first byte, 206, saying so
    UnavailableOnce,  // first: 503 with an error page and Song::retryAfter
    Chunked,  // the file, honouring Range, its body chunked and without a length
    ChunkedCut,  // first: the body chunked, half of it sent, the connection closed before the last chunk
    CloseDelimited,  // always the whole file with 200, neither a length nor chunks: it ends where the connection does
    CloseReset,  // first: as CloseDelimited, but the connection reset after half of the body
    HugeLength,  // the file, kHugeSongFileBytes long whatever the album says
    Endless,  // always 200, chunked, MP3 frames without end; Range ignored
    Changes,  // version 1 of the file first, version 2 later; first: half of version 1, then as Stalled
    ChangesNoETag,  // the same, with no ETag on any answer
};

// What a song's file holds (standin::SongFile), whatever its FileScenario.
enum class FileContent {
    Mp3,  // MP3 frames
    Id3v23,  // an ID3v2.3 tag of the host's own (a title and an artist), then MP3 frames
    Id3v24,  // an ID3v2.4 tag with a title, a track, an album and an artist, then MP3 frames
    Aac,  // ADTS frames of AAC audio, which start as MP3 frames do, but are none
};

// The size of a song's file unless its album says otherwise: eight frames of MP3.
inline constexpr std::size_t kDefaultSongFileBytes = 3336;
// The size of a FileScenario::HugeLength file: 10 TB, more than any disk a client saves to.
inline constexpr std::size_t kHugeSongFileBytes = 10'000'000'000'000;

struct Song {
    std::string id;  // 17 characters as the program counts them (UTF-16 code units), UTF-8
    std::string name;  // UTF-8
    // The file's address as the program lists it, e.g. "http://file1.top100.cn/201108/a.mp3".
    std::string file;
    int codeRequests = 0;  // this many first requests get the verification-code page
    std::chrono::milliseconds delay{0};
    std::chrono::milliseconds dripInterval{0};
    // When set, the first request's answer drips its head one byte at a time, without end; later
    // requests get the page.
    std::chrono::milliseconds headDripInterval{0};
    Delivery delivery = Delivery::Whole;
    std::string redirect;  // the Location of a Delivery::Redirect
    bool nameIsHtml = false;  // `name` goes into the page as written, references and all
    bool brokenBytes = false;  // the page holds malformed UTF-8 and NUL bytes around its markers
    std::size_t fileSize = kDefaultSongFileBytes;  // the album's
    FileScenario fileScenario = FileScenario::Normal;
    FileContent fileContent = FileContent::Mp3;
    std::chrono::seconds retryAfter{1};  // what FileScenario::UnavailableOnce asks the client to wait
};

struct Album {
    std::string id;  // 17 characters as the program counts them (UTF-16 code units), UTF-8
    std::string title;
    int status = 200;
    bool emptyBody = false;
    int extraIcons = 0;  // download icons beyond one per song block
    bool brokenBytes = false;  // the page holds malformed UTF-8 and NUL bytes around its song list
    std::vector<std::string> songIds;
};

class CatalogueError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The albums and songs the stand-in serves. Ids are unique within each kind.
class Catalogue {
public:
    void AddAlbum(Album album);
    // Appends the song to the album's list.
    void AddSong(std::string_view albumId, Song song);

    const Album* FindAlbum(std::string_view id) const;
    const Song* FindSong(std::string_view id) const;
    const std::map<std::string, Song, std::less<>>& Songs() const { return m_songs; }

private:
    std::map<std::string, Album, std::less<>> m_albums;
    std::map<std::string, Song, std::less<>> m_songs;
};

}  // namespace standin
