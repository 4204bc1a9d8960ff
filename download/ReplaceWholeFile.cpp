#include "download/ReplaceWholeFile.h"

#include <cerrno>
#include <random>
#include <string>

#include "download/FileApart.h"
#include "download/FileName.h"
#include "download/FileSystem.h"
#include "download/PartFile.h"
#include "download/SaveError.h"

namespace download {
namespace {

constexpr int kNameAttempts = 16;

// path + ".XXXXXX", six random letters and digits: two runs writing the same file never share one.
std::filesystem::path TemporaryName(const std::filesystem::path& path)
{
    constexpr std::string_view kCharacters = "abcdefghijklmnopqrstuvwxyz0123456789";
    thread_local std::minstd_rand random(std::random_device{}());
    std::string suffix = ".";
    while (suffix.size() < kTemporarySuffixBytes)
        suffix.push_back(kCharacters[random() % kCharacters.size()]);
    std::filesystem::path temporary = path;
    return temporary += suffix;
}

// A new file of its own; the permissions are those the user's umask gives.
int CreateTemporary(const std::filesystem::path& path, std::filesystem::path& temporary)
{
    for (int attempt = 0; attempt < kNameAttempts; ++attempt) {
        temporary = TemporaryName(path);
        const int fd = CreateNewFile(temporary);
        if (fd >= 0 || errno != EEXIST)
            return fd;
    }
    return -1;
}

}  // namespace

void ReplaceWholeFile(const std::filesystem::path& path, std::string_view bytes)
{
    std::filesystem::path temporary;
    const int fd = CreateTemporary(path, temporary);
    if (fd < 0)
        throw SaveError(errno, temporary);
    FileApart apart(temporary, fd);
    std::string_view rest = bytes;
    apart.Check(WriteAll(apart.Fd(), rest));
    apart.MoveTo(path);
    FlushFolder(path.parent_path());
}

}  // namespace download
