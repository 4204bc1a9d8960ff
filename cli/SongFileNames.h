#pragma once

#include <memory>
#include <optional>
#include <string>

#include "cli/FileNameClaims.h"
#include "cli/NameTemplate.h"
#include "extract/AlbumJob.h"

namespace cli {

// How the command names the songs' files, for --download and the aria2 format alike, so that
// both give every song the same file.
struct SongFileNames {
    // The album's folder inside the download folder, "" for the download folder itself (one
    // album): with several, each album has its own, so that two albums' song 1 never meet.
    std::string albumFolder{};
    bool portable = false;  // --portable-names: the form FAT, exFAT and NTFS take, for every song
    // -o, --output: the paths below the download folder instead of albumFolder/"NN. NAME.EXT".
    std::optional<NameTemplate> nameTemplate{};
    std::string albumId{};  // the template's {album_id}, and its {album} without a title
    std::optional<std::u16string> albumTitle{};  // the template's {album}, once the album page is in
    // The names the run's songs took, shared by its albums, and this album's number among them;
    // none: the album's own.
    std::shared_ptr<FileNameClaims> claims{};
    std::size_t albumNumber = 1;

    // The folder below the download folder that holds the album's files: albumFolder, or the
    // template's leading folders that are the same for every song of the album.
    std::string AlbumFolder() const;
    // The file's name below AlbumFolder() ("NN. NAME.EXT", download::SongFileName, or the rest
    // of the template), in the portable form when asked.
    std::string FileName(const SongEntry& song, int songCount) const;
    // The same name in the form every file system takes, for a file system that refuses the first.
    std::string PortableFileName(const SongEntry& song, int songCount) const;
    // The file's path below the download folder: AlbumFolder() and FileName().
    std::string RelativePath(const SongEntry& song, int songCount) const;
    // Takes `path` (RelativePath's) for the song at `place` among the run's claims, as saving does;
    // when an earlier song of the run has it, says so, the sentence of a song aria2 leaves out.
    std::optional<std::string> NameListedBefore(const std::string& path, int place) const;

private:
    // The template's parts for the song: its folders, then its name.
    std::vector<std::string> TemplateParts(const SongEntry& song, int songCount, bool portableForm) const;
    std::string NameBelowAlbum(const SongEntry& song, int songCount, bool portableForm) const;
};

}  // namespace cli
