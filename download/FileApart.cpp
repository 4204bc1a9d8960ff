/*
 * Writes a file under a name of its own and gives it the final one only after its bytes are
 * flushed. WriteAll's result is an errno that Check turns into an exception; MoveTo ends the work,
 * and without it the destructor removes the file.
 */
#include "download/FileApart.h"

#include <unistd.h>

#include <cerrno>

#include "download/FileSystem.h"
#include "download/SaveError.h"

namespace download {

int WriteAll(int fd, std::string_view& bytes)
{
    while (!bytes.empty()) {
        const ssize_t written = ::write(fd, bytes.data(), bytes.size());
        if (written < 0 && errno == EINTR)
            continue;
        // A write of 0 bytes sets no errno and could repeat without end, so it counts as a full
        // disk.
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
    RemoveFile(m_path);
    m_fd = CreateNewFile(m_path);
    if (m_fd < 0)
        throw SaveError(errno, m_path);
}

FileApart::FileApart(std::filesystem::path path, int fd) : m_path(std::move(path)), m_fd(fd) {}

FileApart::~FileApart()
{
    if (m_fd >= 0)
        ::close(m_fd);
    if (!m_moved)
        RemoveFile(m_path);
}

void FileApart::Check(int error) const
{
    if (error != 0)
        throw SaveError(error, m_path);
}

void FileApart::MoveTo(const std::filesystem::path& path)
{
    Check(FlushFile(m_fd));
    if (const int error = ReplaceName(m_path, path); error != 0)
        throw SaveError(error, path);
    // Set only once the rename has succeeded: a throw above leaves the destructor to remove the
    // file.
    m_moved = true;
}

}  // namespace download
