/*
 * Holds one descriptor, or -1 for none, and closes it on destruction; it can be moved but not
 * copied.
 */
#pragma once

#include <unistd.h>

#include <utility>

// Owns a POSIX descriptor and closes it.
class FileDescriptor {
public:
    FileDescriptor() = default;
    explicit FileDescriptor(int fd) : m_fd(fd) {}
    ~FileDescriptor()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    FileDescriptor(FileDescriptor&& other) noexcept : m_fd(std::exchange(other.m_fd, -1)) {}
    FileDescriptor& operator=(FileDescriptor&& other) noexcept
    {
        // The descriptor held before goes to `other` and is closed with it.
        std::swap(m_fd, other.m_fd);
        return *this;
    }

    int Get() const { return m_fd; }

private:
    int m_fd = -1;
};
