#include "download/FileApart.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <system_error>

#include "download/SaveError.h"

namespace download {

int WriteAll(int fd, std::string_view& bytes)
{
    while (!bytes.empty()) {
        const ssize_t written = ::write(fd, bytes.data(), bytes.size());
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            return written < 0 ? errno : ENOSPC;
        bytes.remove_prefix(static_cast<std::size_t>(written));
    }
    return 0;
}

FileApart::FileApart(std::filesystem::path path) : m_path(std::move(path))
{
    // What stands under the name is an earlier file apart, or a link: made anew, never written
    // through.
    ::unlink(m_path.c_str());
    m_fd = ::open(m_path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (m_fd < 0)
        throw SaveError(errno, m_path);
}

FileApart::FileApart(std::filesystem::path path, int fd) : m_path(std::move(path)), m_fd(fd) {}

FileApart::~FileApart()
{
    if (m_fd >= 0)
        ::close(m_fd);
    if (!m_moved) {
        std::error_code ignored;
        std::filesystem::remove(m_path, ignored);
    }
}

void FileApart::Check(int error) const
{
    if (error != 0)
        throw SaveError(error, m_path);
}

void FileApart::MoveTo(const std::filesystem::path& path)
{
    Check(::fsync(m_fd) == 0 ? 0 : errno);
    std::error_code error;
    std::filesystem::rename(m_path, path, error);
    if (error)
        throw SaveError(error.value(), path);
    m_moved = true;
}

}  // namespace download
