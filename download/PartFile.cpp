#include "download/PartFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "download/SaveError.h"

namespace download {

PartFile::PartFile(std::filesystem::path finalPath)
    : m_finalPath(std::move(finalPath)), m_partPath(m_finalPath.string() + ".part")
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
    } catch (const SaveError&) {
        // The .part file ends where the disk stopped taking bytes; a resume starts there.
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
    std::string_view bytes = m_unwritten;
    while (!bytes.empty()) {
        const ssize_t written = ::write(m_fd, bytes.data(), bytes.size());
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0) {
            // What did not fit is not kept: Size tells what the file holds.
            m_size -= bytes.size();
            m_unwritten.clear();
            throw SaveError(written < 0 ? errno : ENOSPC, m_partPath);
        }
        bytes.remove_prefix(static_cast<std::size_t>(written));
    }
    m_unwritten.clear();
}

void PartFile::Clear()
{
    m_unwritten.clear();
    if (m_size == 0)
        return;
    if (::ftruncate(m_fd, 0) != 0)
        throw SaveError(errno, m_partPath);
    m_size = 0;
}

void PartFile::Finish()
{
    Write();
    if (::fsync(m_fd) != 0)
        throw SaveError(errno, m_partPath);
    std::error_code error;
    std::filesystem::rename(m_partPath, m_finalPath, error);
    if (error)
        throw SaveError(error.value(), m_finalPath);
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
