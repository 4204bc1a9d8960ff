#pragma once

#include <utility>

// Closes what a FileDescriptor owns: on POSIX any descriptor, on Windows a Winsock socket, the one
// kind the toolkit owns there (LoopbackSocketWindows.cpp).
void CloseDescriptor(int fd);

// Owns a POSIX descriptor (on Windows a socket) and closes it.
class FileDescriptor {
public:
    FileDescriptor() = default;
    explicit FileDescriptor(int fd) : m_fd(fd) {}
    ~FileDescriptor()
    {
        if (m_fd >= 0)
            CloseDescriptor(m_fd);
    }
    FileDescriptor(FileDescriptor&& other) noexcept : m_fd(std::exchange(other.m_fd, -1)) {}
    FileDescriptor& operator=(FileDescriptor&& other) noexcept
    {
        std::swap(m_fd, other.m_fd);
        return *this;
    }

    int Get() const { return m_fd; }

private:
    int m_fd = -1;
};
