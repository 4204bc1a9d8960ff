/*
 * Keeps albums and songs in two maps by id, refusing duplicates, and links a song to its album by
 * adding the song's id to the album's list.
 */
#include "standin/Catalogue.h"

namespace standin {
namespace {

template <class Map>
const typename Map::mapped_type* FindIn(const Map& map, std::string_view id)
{
    const auto found = map.find(id);
    return found == map.end() ? nullptr : &found->second;
}

}  // namespace

void Catalogue::AddAlbum(Album album)
{
    // Copied first: emplace may move the album away even when the id is taken, and the error
    // message still needs it.
    const std::string id = album.id;
    if (!m_albums.emplace(id, std::move(album)).second)
        throw CatalogueError("album " + id + " is listed twice");
}

void Catalogue::AddSong(std::string_view albumId, Song song)
{
    const auto album = m_albums.find(albumId);
    if (album == m_albums.end())
        throw CatalogueError("song " + song.id + " belongs to no album");
    const std::string id = song.id;
    if (!m_songs.emplace(id, std::move(song)).second)
        throw CatalogueError("song " + id + " is listed twice");
    // Reached only once the song is stored, so that each listed id has a song; AlbumPage relies on
    // that.
    album->second.songIds.push_back(id);
}

const Album* Catalogue::FindAlbum(std::string_view id) const
{
    return FindIn(m_albums, id);
}

const Song* Catalogue::FindSong(std::string_view id) const
{
    return FindIn(m_songs, id);
}

}  // namespace standin
