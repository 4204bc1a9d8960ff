#include "cli/AlbumFolder.h"

#include <cerrno>
#include <cstring>

#include "download/FileSystem.h"
#include "download/SaveError.h"
#include "messages/Translate.h"
#include "text/Utf8Path.h"

namespace cli {
namespace {

// The disk's reasons keep the sentence every file gets for them; the others are the folder's.
[[noreturn]] void NotMade(int error, const std::filesystem::path& folder)
{
    switch (error) {
    case ENOSPC:
#ifdef EDQUOT  // a quota's own errno, which Windows has not
    case EDQUOT:
#endif
    case EACCES:
    case EPERM:
    case EROFS:
        throw download::SaveError(error, folder);
    default:
        throw FolderNotMade(error, folder);
    }
}

// Makes `folder` when missing, one level, never following it as a link: what stands there then.
std::filesystem::file_type MakeOneLevel(const std::filesystem::path& folder, std::error_code& error)
{
    if (const int made = download::MakeFolder(folder); made != 0 && made != EEXIST)
        error = std::error_code(made, std::generic_category());
    std::error_code ignored;
    return std::filesystem::symlink_status(folder, ignored).type();
}

// Makes `folder` when missing, one level, never following it as a link.
void MakeOwnFolder(const std::filesystem::path& folder)
{
    std::error_code error;
    switch (MakeOneLevel(folder, error)) {
    case std::filesystem::file_type::directory:
        return;
    case std::filesystem::file_type::not_found:
    case std::filesystem::file_type::none:
        NotMade(error ? error.value() : ENOENT, folder);
    case std::filesystem::file_type::symlink:
        throw AlbumFolderUnusable(
            messages::Format(messages::Tr("the album's folder %s is a symbolic link, which is never followed"),
                             text::Utf8OfPath(folder).c_str()));
    case std::filesystem::file_type::regular:
        throw AlbumFolderUnusable(messages::Format(messages::Tr("the album's folder %s is a file, not a folder"),
                                                   text::Utf8OfPath(folder).c_str()));
    default:
        throw AlbumFolderUnusable(
            messages::Format(messages::Tr("the album's folder %s is not a folder"), text::Utf8OfPath(folder).c_str()));
    }
}

// Why the song's own folder `folder` is none to save into; none when it is one now.
std::optional<std::string> SongFolderUnusable(const std::filesystem::path& folder)
{
    std::error_code error;
    const std::string shown = text::Utf8OfPath(folder);
    switch (MakeOneLevel(folder, error)) {
    case std::filesystem::file_type::directory:
        return std::nullopt;
    case std::filesystem::file_type::not_found:
    case std::filesystem::file_type::none:
        NotMade(error ? error.value() : ENOENT, folder);
    case std::filesystem::file_type::symlink:
        return messages::Format(messages::Tr("its folder %s is a symbolic link, which is never followed"),
                                shown.c_str());
    case std::filesystem::file_type::regular:
        return messages::Format(messages::Tr("its folder %s is a file, not a folder"), shown.c_str());
    default:
        return messages::Format(messages::Tr("its folder %s is not a folder"), shown.c_str());
    }
}

// Makes `folder` and the parents it lacks: 0, or the errno of the first that cannot be made. The
// system's own errno, since the C++ library's on Windows says a missing drive's name is too long.
int MakeFolders(const std::filesystem::path& folder)
{
    int error = download::MakeFolder(folder);
    const std::filesystem::path parent = folder.parent_path();
    if (error == ENOENT && !parent.empty() && parent != folder) {
        error = MakeFolders(parent);
        if (error == 0)
            error = download::MakeFolder(folder);
    }
    return error == EEXIST ? 0 : error;
}

}  // namespace

FolderNotMade::FolderNotMade(int error, const std::filesystem::path& folder)
    : messages::ExplainedError({"无法创建文件夹。", messages::TrLater("The folder cannot be made.")},
                               text::Utf8OfPath(folder) + ": " + std::strerror(error))
{
}

void MakeAlbumFolder(const std::filesystem::path& root, const std::string& albumFolder)
{
    if (const int error = MakeFolders(root); error != 0)
        NotMade(error, root);
    std::error_code error;
    if (!std::filesystem::is_directory(root, error))
        NotMade(ENOTDIR, root);
    std::filesystem::path folder = root;
    for (const std::filesystem::path& part : text::PathOfUtf8(albumFolder))
        MakeOwnFolder(folder /= part);
}

std::optional<std::string> MakeSongFolders(const std::filesystem::path& albumFolder, const std::string& below)
{
    std::filesystem::path folder = albumFolder;
    for (const std::filesystem::path& part : text::PathOfUtf8(below)) {
        if (auto why = SongFolderUnusable(folder /= part))
            return why;
    }
    return std::nullopt;
}

}  // namespace cli
