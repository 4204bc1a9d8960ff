#include "download/PartFile.h"

#include <fcntl.h>
#include <linux/falloc.h>
#include <sys/file.h>
#include <sys/sendfile.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>

#include "download/FileApart.h"
#include "download/FileAttribute.h"
#include "download/FileName.h"
#include "download/NameUnusable.h"
#include "download/SaveError.h"
#include "messages/Translate.h"

namespace download {
namespace {

constexpr const char* kRecordAttribute = "user.sorvane.resume";
// Each time, the run that held the .part gave it its final name or removed it just as this one
// opened it; more than a few in a row is a run that saves the same file again and again.
constexpr int kOpenAttempts = 4;

bool SameFile(const struct stat& one, const struct stat& other)
{
    return one.st_dev == other.st_dev && one.st_ino == other.st_ino;
}

// Copies `count` bytes of `from` from `offset` on to `to`'s offset, inside the kernel: the page
// cache is not read through this process.
int CopyAll(int from, std::uint64_t offset, std::uint64_t count, int to)
{
    auto at = static_cast<off_t>(offset);
    while (count > 0) {
        const ssize_t sent = ::sendfile(to, from, &at, std::min<std::uint64_t>(count, 1U << 30));
        if (sent < 0 && errno == EINTR)
            continue;
        if (sent <= 0)
            return sent < 0 ? errno : EIO;  // the file ended before its size: it changed under us
        count -= static_cast<std::uint64_t>(sent);
    }
    return 0;
}

}  // namespace

PartFile::PartFile(std::filesystem::path finalPath, std::uint64_t keepFree, FinalName finalName)
    : m_finalPath(std::move(finalPath)), m_partPath(m_finalPath.string() + std::string(kPartSuffix)),
      m_keepFree(keepFree), m_mayReplace(finalName == FinalName::MayReplace)
{
    const std::filesystem::path folder = m_finalPath.parent_path();
    m_folderFd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (m_folderFd < 0)
        throw SaveError(errno, m_partPath);
    struct stat status {};
    try {
        m_fd = OpenLocked();
        if (::fstat(m_fd, &status) != 0)
            throw SaveError(errno, m_partPath);
    } catch (...) {
        if (m_fd >= 0)
            ::close(m_fd);
        ::close(m_folderFd);
        throw;
    }
    m_size = static_cast<std::uint64_t>(status.st_size);
    m_fileSystem = status.st_dev;
}

// The .part, a regular file opened without following a link (O_NONBLOCK: a FIFO or a device is
// never waited for, only refused) and locked for this process; the name still names it once the
// lock is taken.
int PartFile::OpenLocked() const
{
    const std::string name = m_partPath.filename().string();
    for (int attempt = 0; attempt < kOpenAttempts; ++attempt) {
        const int fd = ::openat(m_folderFd, name.c_str(),
                                O_RDWR | O_CREAT | O_APPEND | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY, 0644);
        struct stat opened {};
        if (fd < 0 || ::fstat(fd, &opened) != 0) {
            const int error = errno;
            if (fd >= 0)
                ::close(fd);
            else if (::fstatat(m_folderFd, name.c_str(), &opened, AT_SYMLINK_NOFOLLOW) == 0)
                if (const auto why = WhyNotAFile(opened, m_partPath))
                    throw NameUnusable(*why);
            throw SaveError(error, m_partPath);
        }
        if (const auto why = WhyNotAFile(opened, m_partPath)) {
            ::close(fd);
            throw NameUnusable(*why);
        }
        // A file system that keeps no locks (ENOLCK) leaves the file unguarded, as before locks.
        if (::flock(fd, LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK) {
            ::close(fd);
            throw NameUnusable(SavedElsewhere());
        }
        // The process that held the lock may have renamed or removed the file before letting go:
        // the lock then guards a file the name no longer stands for.
        struct stat named {};
        if (::fstatat(m_folderFd, name.c_str(), &named, AT_SYMLINK_NOFOLLOW) == 0 && SameFile(named, opened)) {
            // Only once the lock is held: a holder that gives the final name as a second link
            // (MoveWithoutReplacing) has two names only while it holds the file.
            if (const auto why = WhyNotWritable(named, m_partPath)) {
                ::close(fd);
                throw NameUnusable(*why);
            }
            const int flags = ::fcntl(fd, F_GETFL);
            if (flags >= 0)
                ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
            return fd;
        }
        ::close(fd);
    }
    throw NameUnusable(SavedElsewhere());
}

PartFile::~PartFile()
{
    try {
        WriteHeldBack();  // kept for the next attempt or run
    } catch (const std::runtime_error&) {
        // SaveError or NoRoom: the .part file ends where the disk stopped taking bytes; a resume
        // starts there.
    }
    ::close(m_fd);
    ::close(m_folderFd);
}

std::string PartFile::FirstBytes(std::size_t count)
{
    WriteHeldBack();
    std::string bytes(count, '\0');
    const ssize_t read = ::pread(m_fd, bytes.data(), count, 0);
    bytes.resize(read > 0 ? static_cast<std::size_t>(read) : 0);
    return bytes;
}

void PartFile::Append(std::string_view bytes)
{
    m_unwritten.append(bytes);
    m_size += bytes.size();
    if (m_unwritten.size() >= kWriteBytes)
        WriteHeldBack();
}

void PartFile::WriteHeldBack()
{
    if (m_unwritten.empty())
        return;
    if (m_keepFree > 0 && FreeBytes() < m_keepFree + m_unwritten.size()) {
        m_size -= m_unwritten.size();
        m_unwritten.clear();
        throw NoRoom("the disk is nearly full");
    }
    std::string_view rest = m_unwritten;
    const int error = WriteAll(m_fd, rest);
    m_promise.Written(m_unwritten.size() - rest.size());
    // What did not fit is not kept: Size tells what the file holds.
    m_size -= rest.size();
    m_unwritten.clear();
    if (error != 0)
        throw SaveError(error, m_partPath);
}

void PartFile::Clear()
{
    m_unwritten.clear();
    Forget();
    if (m_size == 0)
        return;
    // On the disk before a new record can be: a crash never pairs a new file's record with the
    // old file's bytes.
    if (::ftruncate(m_fd, 0) != 0 || ::fsync(m_fd) != 0)
        throw SaveError(errno, m_partPath);
    m_size = 0;
}

void PartFile::Finish()
{
    WriteHeldBack();
    Forget();
    if (::fsync(m_fd) != 0)
        throw SaveError(errno, m_partPath);
    GiveFinalName();
}

void PartFile::FinishWithHead(std::string_view head, std::uint64_t replaced)
{
    WriteHeldBack();
    replaced = std::min(replaced, m_size);
    if (InsertHead(head, replaced)) {
        if (::fsync(m_fd) != 0)
            throw SaveError(errno, m_partPath);
        GiveFinalName();
        return;
    }
    const std::uint64_t size = head.size() + (m_size - replaced);
    if (m_keepFree > 0 && FreeBytes() < m_keepFree + size)
        throw NoRoom("the disk is nearly full");
    FileApart apart(m_finalPath.string() + std::string(kRewriteSuffix));
    // Under the .part's name the new file is held as the old one was, until it has the final name.
    ::flock(apart.Fd(), LOCK_EX | LOCK_NB);
    std::string_view rest = head;
    apart.Check(WriteAll(apart.Fd(), rest));
    apart.Check(CopyAll(m_fd, replaced, m_size - replaced, apart.Fd()));
    // The new file takes the .part's name in one step: the old bytes and their record go with it.
    apart.MoveTo(m_partPath);
    GiveFinalName();
}

// The head in place: the blocks it adds inserted in front of the file's bytes, which stay where
// they are on the disk, then the head written over the first of them. False, with the file's bytes
// as they were, where the file system cannot insert them.
bool PartFile::InsertHead(std::string_view head, std::uint64_t replaced)
{
    // A head of the old one's size would be written over the server's bytes in place, which a
    // crash could leave half done at the very size the record vouches for: that one is copied.
    const std::uint64_t block = BlockBytes();
    if (head.size() <= replaced || block == 0 || (head.size() - replaced) % block != 0)
        return false;
    // Where the file system refuses, the .part is the server's file still, its record with it.
    const auto added = static_cast<off_t>(head.size() - replaced);
    if (::fallocate(m_fd, FALLOC_FL_INSERT_RANGE, 0, added) != 0)
        return false;
    m_size += static_cast<std::uint64_t>(added);
    // The .part stops being the server's file: its record goes. A crash before then leaves the
    // file longer than the size the record was for, which a later run never takes for whole (a
    // resume from past the server's end is refused, and the file fetched again).
    Forget();
    // Written at the file's start, which an O_APPEND file would not let it be.
    const int flags = ::fcntl(m_fd, F_GETFL);
    std::string_view rest = head;
    int error =
        flags < 0 || ::fcntl(m_fd, F_SETFL, flags & ~O_APPEND) != 0 || ::lseek(m_fd, 0, SEEK_SET) != 0 ? errno : 0;
    if (error == 0)
        error = WriteAll(m_fd, rest);
    if (error != 0) {
        Remove();  // neither the server's file nor the tagged one: never to get the final name
        throw SaveError(error, m_partPath);
    }
    return true;
}

std::uint64_t PartFile::BlockBytes() const
{
    struct stat status {};
    return ::fstat(m_fd, &status) == 0 ? static_cast<std::uint64_t>(status.st_blksize) : 0;
}

// Without MayReplace the final name is taken only while it is free, in one step
// (RENAME_NOREPLACE), so that a file another run or program put there meanwhile is never lost.
void PartFile::GiveFinalName()
{
    const std::string part = m_partPath.filename().string();
    const std::string final = m_finalPath.filename().string();
    int error = 0;
    if (m_mayReplace)
        error = ::renameat(m_folderFd, part.c_str(), m_folderFd, final.c_str()) == 0 ? 0 : errno;
    else if (::renameat2(m_folderFd, part.c_str(), m_folderFd, final.c_str(), RENAME_NOREPLACE) != 0)
        error = errno == EINVAL || errno == ENOSYS || errno == EOPNOTSUPP ? MoveWithoutReplacing() : errno;
    if (error == EEXIST)
        throw NameUnusable(messages::Format(
            messages::Tr("%s appeared while the file was fetched; the file fetched stays as %s"), final.c_str(),
            part.c_str()));
    if (error != 0)
        throw SaveError(error, m_finalPath);
}

// For a file system that refuses RENAME_NOREPLACE: a second name (a hard link fails when the
// name is taken), then the .part's removed; where there are no hard links either (FAT), a look
// at the name just before the rename. The errno, EEXIST when the name is taken, else 0.
int PartFile::MoveWithoutReplacing() const
{
    const std::string part = m_partPath.filename().string();
    const std::string final = m_finalPath.filename().string();
    if (::linkat(m_folderFd, part.c_str(), m_folderFd, final.c_str(), 0) == 0) {
        ::unlinkat(m_folderFd, part.c_str(), 0);
        return 0;
    }
    if (errno != EPERM && errno != EOPNOTSUPP && errno != EMLINK)
        return errno;
    struct stat status {};
    if (::fstatat(m_folderFd, final.c_str(), &status, AT_SYMLINK_NOFOLLOW) == 0)
        return EEXIST;
    return ::renameat(m_folderFd, part.c_str(), m_folderFd, final.c_str()) == 0 ? 0 : errno;
}

void PartFile::Remove()
{
    m_unwritten.clear();
    m_size = 0;
    m_promise.Hold(m_fileSystem, 0);
    ::unlinkat(m_folderFd, m_partPath.filename().c_str(), 0);
}

std::optional<std::string> PartFile::Recorded() const
{
    return ReadAttribute(m_fd, kRecordAttribute);
}

void PartFile::Remember(std::string_view record)
{
    // A record that is not kept costs a resume across runs, never a wrong file.
    KeepAttribute(m_fd, kRecordAttribute, record);
}

void PartFile::Forget()
{
    ::fremovexattr(m_fd, kRecordAttribute);
}

std::uint64_t PartFile::FreeBytes() const
{
    struct statvfs status {};
    if (::fstatvfs(m_fd, &status) != 0)
        return UINT64_MAX;  // unknown: the writes themselves tell when the disk is full
    const std::uint64_t free = static_cast<std::uint64_t>(status.f_bavail) * status.f_frsize;
    return free - std::min(free, m_promise.OthersHold(m_fileSystem));
}

std::optional<std::string> PartFile::PromiseRoom(
    std::uint64_t bytes, const std::function<std::optional<std::string>(std::uint64_t)>& refusal)
{
    const auto deciding = RoomPromise::Deciding();
    auto why = refusal(FreeBytes());
    m_promise.Hold(m_fileSystem, why ? 0 : bytes);
    return why;
}

void FlushFolder(const std::filesystem::path& folder)
{
    const int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return;  // the renames stand; only their durability is left to the system
    ::fsync(fd);
    ::close(fd);
}

}  // namespace download
