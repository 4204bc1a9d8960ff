/*
 * Builds a song's path in two halves, the album's folder and the name below it, which RelativePath
 * joins. With a template both halves come from the same list of parts, cut at
 * nameTemplate->AlbumFolders(); without one they are albumFolder and the download module's file
 * name. NameListedBefore then sets such a path against the claims the run's albums share.
 */
#include "cli/SongFileNames.h"

#include "download/FileName.h"
#include "messages/Translate.h"
#include "text/Utf8.h"

namespace cli {
namespace {

// The parts from `first` to `last` joined by "/".
std::string Joined(const std::vector<std::string>& parts, std::size_t first, std::size_t last)
{
    // An empty range gives "", so a template without album folders puts the files straight into
    // the download folder.
    std::string path;
    for (std::size_t place = first; place < last; ++place)
        path += (place == first ? "" : "/") + parts[place];
    return path;
}

}  // namespace

// Needs nameTemplate to be set, which each caller sees to first. Places count from 0 and the
// template's numbers from 1. A missing or empty title gives way to the album's id.
std::vector<std::string> SongFileNames::TemplateParts(const SongEntry& song, int songCount, bool portableForm) const
{
    const std::u16string id = text::FromUtf8(albumId);
    return nameTemplate->Fill({.number = song.nPlace + 1,
                               .songCount = songCount,
                               .name = song.strName,
                               .link = song.strLink,
                               .id = song.strId,
                               .album = albumTitle && !albumTitle->empty() ? *albumTitle : id,
                               .albumId = id},
                              portableForm);
}

std::string SongFileNames::AlbumFolder() const
{
    if (!nameTemplate)
        return albumFolder;
    // Any song will do here, as only the leading parts that are the same for all of them are kept.
    const std::vector<std::string> parts = TemplateParts(NumberedSong(0), 1, portable);
    return Joined(parts, 0, nameTemplate->AlbumFolders());
}

std::string SongFileNames::NameBelowAlbum(const SongEntry& song, int songCount, bool portableForm) const
{
    const std::vector<std::string> parts = TemplateParts(song, songCount, portableForm);
    // With the parts "A", "B", "01.mp3" and one album folder, this gives "B/01.mp3" and
    // AlbumFolder gives "A".
    return Joined(parts, nameTemplate->AlbumFolders(), parts.size());
}

std::string SongFileNames::FileName(const SongEntry& song, int songCount) const
{
    if (nameTemplate)
        return NameBelowAlbum(song, songCount, portable);
    return portable ? PortableFileName(song, songCount)
                    : download::SongFileName(song.nPlace + 1, songCount, song.strName, song.strLink);
}

std::string SongFileNames::PortableFileName(const SongEntry& song, int songCount) const
{
    if (nameTemplate)
        return NameBelowAlbum(song, songCount, true);
    return download::PortableFileName(download::SongFileName(song.nPlace + 1, songCount, song.strName, song.strLink));
}

std::string SongFileNames::RelativePath(const SongEntry& song, int songCount) const
{
    const std::string folder = AlbumFolder();
    const std::string name = FileName(song, songCount);
    // Without this test an empty folder would make the path "/NAME", an absolute one.
    return folder.empty() ? name : folder + "/" + name;
}

std::optional<std::string> SongFileNames::NameListedBefore(const std::string& path, int place) const
{
    if (!claims)
        return std::nullopt;
    const auto other = claims->Claim(path, {.album = albumNumber, .place = place});
    if (!other)
        return std::nullopt;
    // Within one album the song's number is enough; otherwise the other album's number is told
    // too. A claim at place 2 reads as song 3.
    if (other->album == albumNumber)
        return messages::Format(messages::Tr("song %d of the album is listed under the same name, %s"),
                                other->place + 1, path.c_str());
    return messages::Format(messages::Tr("song %d of album %zu is listed under the same name, %s"), other->place + 1,
                            other->album, path.c_str());
}

}  // namespace cli
