#include "cli/AlbumFolder.h"

#include <cerrno>
#include <cstring>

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

// Makes `folder` when missing, one level, never following it as a link.
void MakeOwnFolder(const std::filesystem::path& folder)
{
    std::error_code error;
    std::filesystem::create_directory(folder, error);
    std::error_code ignored;
    switch (std::filesystem::symlink_status(folder, ignored).type()) {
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

}  // namespace

FolderNotMade::FolderNotMade(int error, const std::filesystem::path& folder)
    : messages::ExplainedError({"无法创建文件夹。", messages::TrLater("The folder cannot be made.")},
                               text::Utf8OfPath(folder) + ": " + std::strerror(error))
{
}

void MakeAlbumFolder(const std::filesystem::path& root, const std::string& albumFolder)
{
    std::error_code error;
    std::filesystem::create_directories(root, error);
    if (error)
        NotMade(error.value(), root);
    if (!std::filesystem::is_directory(root, error))
        NotMade(ENOTDIR, root);
    std::filesystem::path folder = root;
    for (const std::filesystem::path& part : text::PathOfUtf8(albumFolder))
        MakeOwnFolder(folder /= part);
}

}  // namespace cli
