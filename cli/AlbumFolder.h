#pragma once

#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>

#include "messages/ExplainedError.h"

namespace cli {

// The download folder, or an album's folder in it, could not be made for a reason that is not the
// disk's (those are download::SaveError): a part of its path missing, or not a folder. No album
// could be saved there, so the command ends.
class FolderNotMade : public messages::ExplainedError {
public:
    FolderNotMade(int error, const std::filesystem::path& folder);
};

// The album's folder is a name that is not a folder of its own (a symbolic link, a file, a FIFO):
// that album fails and the others go on. what() says what the name is, in the user's language.
class AlbumFolderUnusable : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Makes `root` when missing, the user's folder, links and all; then `root`/`albumFolder` (none
// when empty; "a/b" one folder inside the other), the album's own, none of which is ever
// followed as a link. Throws download::SaveError,
// FolderNotMade or AlbumFolderUnusable.
void MakeAlbumFolder(const std::filesystem::path& root, const std::string& albumFolder);

// Makes the folders `below` ("a/b") that a name template gives a song inside the album's folder
// `albumFolder`, none followed as a link: why a song cannot be saved there (a link, a file, a FIFO
// under one of the names), which is that song's alone; none when they are folders now. Throws
// download::SaveError or FolderNotMade as MakeAlbumFolder does.
std::optional<std::string> MakeSongFolders(const std::filesystem::path& albumFolder, const std::string& below);

}  // namespace cli
