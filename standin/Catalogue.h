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
};

struct Song {
    std::string id;  // 17 characters
    std::string name;  // UTF-8
    // The file's address as the program lists it, e.g. "http://file1.top100.cn/201108/a.mp3".
    std::string file;
    int codeRequests = 0;  // this many first requests get the verification-code page
    std::chrono::milliseconds delay{0};
    Delivery delivery = Delivery::Whole;
};

struct Album {
    std::string id;  // 17 characters
    std::string title;
    int status = 200;
    bool emptyBody = false;
    int extraIcons = 0;  // download icons beyond one per song block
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
