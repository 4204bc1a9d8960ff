/*
 * Puts Linux system calls behind the file functions that saving a song uses. Failure shows in the
 * result: -1 with errno set from the openers, the errno value itself from calls such as Rename and
 * CopyBytes, an empty optional from the status queries. A Folder holds one directory descriptor
 * and resolves names against it, so its calls stay in the same directory even if its path is
 * renamed meanwhile. A .part is opened by OpenToUpdate, checked and locked with HoldAlone, and
 * only then given back its waiting mode by LetWait.
 */
#include "download/FileSystem.h"

#include <fcntl.h>
#include <linux/falloc.h>
#include <sys/file.h>
#include <sys/sendfile.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>

#include "download/FileApart.h"

namespace download {
namespace {

FileStatus StatusFrom(const struct stat& status)
{
    FileStatus::Kind kind = FileStatus::Kind::Other;
    if (S_ISREG(status.st_mode))
        kind = FileStatus::Kind::Regular;
    else if (S_ISLNK(status.st_mode))
        kind = FileStatus::Kind::Link;
    else if (S_ISDIR(status.st_mode))
        kind = FileStatus::Kind::Folder;
    // Device and inode number together identify a file, whatever name it was reached by.
    return {.kind = kind,
            .size = static_cast<std::uint64_t>(status.st_size),
            .names = static_cast<std::uint64_t>(status.st_nlink),
            .volume = static_cast<std::uint64_t>(status.st_dev),
            .index = static_cast<std::uint64_t>(status.st_ino)};
}

std::optional<FileStatus> StatusAt(int folderFd, const char* name)
{
    struct stat status {};
    // A symbolic link is reported as a link, even one whose target is missing.
    if (::fstatat(folderFd, name, &status, AT_SYMLINK_NOFOLLOW) != 0)
        return std::nullopt;
    return StatusFrom(status);
}

}  // namespace

std::optional<FileStatus> StatusOf(int fd)
{
    struct stat status {};
    if (::fstat(fd, &status) != 0)
        return std::nullopt;
    return StatusFrom(status);
}

std::optional<FileStatus> EntryStatus(const std::filesystem::path& path)
{
    return StatusAt(AT_FDCWD, path.c_str());
}

int OpenToRead(const std::filesystem::path& path, bool followLink)
{
    // O_NONBLOCK keeps the open of a FIFO without a writer from hanging; O_NOFOLLOW guards the
    // last part of the path only.
    return ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY | (followLink ? 0 : O_NOFOLLOW));
}

int OpenToAppend(const std::filesystem::path& path, bool create)
{
    return ::open(path.c_str(), O_RDWR | O_APPEND | O_CLOEXEC | (create ? O_CREAT : 0), 0644);
}

int CreateNewFile(const std::filesystem::path& path)
{
    // O_EXCL fails with EEXIST for any entry of that name, a dangling link included.
    return ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
}

Folder::Folder(std::filesystem::path path) : m_path(std::move(path))
{
    // A bare file name has an empty parent path, which open would refuse with ENOENT.
    m_fd = ::open(m_path.empty() ? "." : m_path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (m_fd < 0)
        m_error = errno;
}

Folder::~Folder()
{
    if (m_fd >= 0)
        ::close(m_fd);
}

int Folder::OpenToUpdate(const std::filesystem::path& name) const
{
    // Without O_EXCL or O_TRUNC an existing file keeps its bytes, which a resume goes on from.
    return ::openat(m_fd, name.c_str(), O_RDWR | O_CREAT | O_APPEND | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY,
                    0644);
}

std::optional<FileStatus> Folder::Status(const std::filesystem::path& name) const
{
    return StatusAt(m_fd, name.c_str());
}

// Without `replace` the name is taken in one step (RENAME_NOREPLACE); a file system that refuses
// that gets a second name (a hard link fails when the name is taken), then the first removed;
// where there are no hard links either (FAT), a look at the name just before the rename.
int Folder::Rename(const std::filesystem::path& from, const std::filesystem::path& to, bool replace) const
{
    if (replace)
        return ::renameat(m_fd, from.c_str(), m_fd, to.c_str()) == 0 ? 0 : errno;
    if (::renameat2(m_fd, from.c_str(), m_fd, to.c_str(), RENAME_NOREPLACE) == 0)
        return 0;
    // These errors mean the flag is not supported; any other, such as EEXIST, is the answer.
    if (errno != EINVAL && errno != ENOSYS && errno != EOPNOTSUPP)
        return errno;
    // Until the unlink the file has two names and a link count of 2, which PartFile::OpenLocked
    // allows for by checking the count under the lock.
    if (::linkat(m_fd, from.c_str(), m_fd, to.c_str(), 0) == 0) {
        ::unlinkat(m_fd, from.c_str(), 0);
        return 0;
    }
    if (errno != EPERM && errno != EOPNOTSUPP && errno != EMLINK)
        return errno;
    if (Status(to))
        return EEXIST;
    return ::renameat(m_fd, from.c_str(), m_fd, to.c_str()) == 0 ? 0 : errno;
}

void Folder::Remove(const std::filesystem::path& name) const
{
    ::unlinkat(m_fd, name.c_str(), 0);
}

void Folder::Flush() const
{
    // A rename is made durable by syncing the directory, not the file.
    if (m_fd >= 0)
        ::fsync(m_fd);
}

// A file system that keeps no locks (ENOLCK) leaves the file unguarded, as before locks.
bool HoldAlone(int fd)
{
    // The lock belongs to this opening of the file, so a second open in the same process is
    // refused too.
    return ::flock(fd, LOCK_EX | LOCK_NB) == 0 || errno != EWOULDBLOCK;
}

void LetWait(int fd)
{
    // F_SETFL sets all the status flags at once, so they are read first to keep O_APPEND.
    const int flags = ::fcntl(fd, F_GETFL);
    if (flags >= 0)
        ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
}

long long Append(int fd, std::string_view bytes)
{
    return ::write(fd, bytes.data(), bytes.size());
}

long long ReadAt(int fd, char* bytes, std::size_t count, std::uint64_t offset)
{
    // pread leaves the descriptor's offset alone and gives 0 at the end of the file.
    return ::pread(fd, bytes, count, static_cast<off_t>(offset));
}

int FlushFile(int fd, bool dataOnly)
{
    return (dataOnly ? ::fdatasync(fd) : ::fsync(fd)) == 0 ? 0 : errno;
}

int EmptyFile(int fd)
{
    return ::ftruncate(fd, 0) == 0 ? 0 : errno;
}

std::optional<std::uint64_t> FreeBytes(int fd)
{
    struct statvfs status {};
    if (::fstatvfs(fd, &status) != 0)
        return std::nullopt;
    // f_bavail leaves out blocks reserved for root and counts in f_frsize units: 1000 blocks of
    // 4096 are 4096000 bytes.
    return static_cast<std::uint64_t>(status.f_bavail) * status.f_frsize;
}

std::uint64_t BlockBytes(int fd)
{
    struct stat status {};
    // On 0 PartFile::InsertHead gives up inserting and the file is copied instead.
    return ::fstat(fd, &status) == 0 ? static_cast<std::uint64_t>(status.st_blksize) : 0;
}

bool InsertBlocks(int fd, std::uint64_t bytes)
{
    // The length must be a multiple of the file system's block size, and the file grows by it:
    // with blocks of 4096, a head of 4196 bytes replacing 100 adds exactly one.
    return ::fallocate(fd, FALLOC_FL_INSERT_RANGE, 0, static_cast<off_t>(bytes)) == 0;
}

// An O_APPEND descriptor writes only at the end: the flag goes first.
int WriteAtStart(int fd, std::string_view& bytes)
{
    const int flags = ::fcntl(fd, F_GETFL);
    // The flag is not put back: later writes through fd follow the head, not the file's end.
    if (flags < 0 || ::fcntl(fd, F_SETFL, flags & ~O_APPEND) != 0 || ::lseek(fd, 0, SEEK_SET) != 0)
        return errno;
    return WriteAll(fd, bytes);
}

// Inside the kernel: the page cache is not read through this process.
int CopyBytes(int from, std::uint64_t offset, std::uint64_t count, int to)
{
    auto at = static_cast<off_t>(offset);
    while (count > 0) {
        // sendfile advances at by what it sent, so a short or interrupted call resumes at the
        // right byte.
        const ssize_t sent = ::sendfile(to, from, &at, std::min<std::uint64_t>(count, 1U << 30));
        if (sent < 0 && errno == EINTR)
            continue;
        if (sent <= 0)
            return sent < 0 ? errno : EIO;  // the file ended before its size: it changed under us
        count -= static_cast<std::uint64_t>(sent);
    }
    return 0;
}

void RemoveFile(const std::filesystem::path& path)
{
    ::unlink(path.c_str());
}

int ReplaceName(const std::filesystem::path& from, const std::filesystem::path& to)
{
    return std::rename(from.c_str(), to.c_str()) == 0 ? 0 : errno;
}

int MakeFolder(const std::filesystem::path& path)
{
    return ::mkdir(path.c_str(), 0777) == 0 ? 0 : errno;
}

// Linux's devices are files of their own kind, seen where they are.
bool NamesADevice(const std::filesystem::path&)
{
    return false;
}

int MayMakeFilesIn(const std::filesystem::path& folder)
{
    // Adding an entry to a directory takes both write and search permission.
    return ::access(folder.c_str(), W_OK | X_OK) == 0 ? 0 : errno;
}

bool NamesArePortableHere()
{
    return false;
}

}  // namespace download
