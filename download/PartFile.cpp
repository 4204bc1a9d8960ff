#include "download/PartFile.h"

#include <fcntl.h>
#include <linux/falloc.h>
#include <sys/sendfile.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

#include "download/FileApart.h"
#include "download/FileName.h"
#include "download/SaveError.h"

namespace download {
namespace {

constexpr const char* kRecordAttribute = "user.sorvane.resume";
// Larger than any record written; a larger attribute is not ours to trust.
constexpr std::size_t kMaxRecordBytes = 16 * 1024;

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

PartFile::PartFile(std::filesystem::path finalPath, std::uint64_t keepFree)
    : m_finalPath(std::move(finalPath)), m_partPath(m_finalPath.string() + std::string(kPartSuffix)),
      m_keepFree(keepFree)
{
    m_fd = ::open(m_partPath.c_str(), O_RDWR | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
    if (m_fd < 0)
        throw SaveError(errno, m_partPath);
    struct stat status {};
    if (::fstat(m_fd, &status) != 0) {
        const int error = errno;
        ::close(m_fd);
        throw SaveError(error, m_partPath);
    }
    m_size = static_cast<std::uint64_t>(status.st_size);
}

PartFile::~PartFile()
{
    try {
        Write();  // kept for the next attempt or run
    } catch (const std::runtime_error&) {
        // SaveError or NoRoom: the .part file ends where the disk stopped taking bytes; a resume
        // starts there.
    }
    ::close(m_fd);
}

std::string PartFile::FirstBytes(std::size_t count)
{
    Write();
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
        Write();
}

void PartFile::Write()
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
    Write();
    Forget();
    if (::fsync(m_fd) != 0)
        throw SaveError(errno, m_partPath);
    GiveFinalName();
}

void PartFile::FinishWithHead(std::string_view head, std::uint64_t replaced)
{
    Write();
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

void PartFile::GiveFinalName()
{
    std::error_code error;
    std::filesystem::rename(m_partPath, m_finalPath, error);
    if (error)
        throw SaveError(error.value(), m_finalPath);
}

void PartFile::Remove()
{
    m_unwritten.clear();
    m_size = 0;
    std::error_code ignored;
    std::filesystem::remove(m_partPath, ignored);
}

std::optional<std::string> PartFile::Recorded() const
{
    std::string record(kMaxRecordBytes, '\0');
    const ssize_t size = ::fgetxattr(m_fd, kRecordAttribute, record.data(), record.size());
    if (size < 0)
        return std::nullopt;
    record.resize(static_cast<std::size_t>(size));
    return record;
}

void PartFile::Remember(std::string_view record)
{
    // A record that is not kept costs a resume across runs, never a wrong file.
    ::fsetxattr(m_fd, kRecordAttribute, record.data(), record.size(), 0);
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
    return static_cast<std::uint64_t>(status.f_bavail) * status.f_frsize;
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
