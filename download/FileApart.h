#pragma once

#include <filesystem>
#include <string_view>

namespace download {

// Writes all of `bytes` at `fd`'s offset; the errno of a write that fails (ENOSPC for one that
// writes nothing), else 0. `bytes` is left as what was not written.
int WriteAll(int fd, std::string_view& bytes);

// A file written apart from the name it is for, removed unless it is moved to that name: what a
// crash or an error leaves half written never stands under the name.
class FileApart {
public:
    // Makes `path` anew, whatever was there (a link is removed, never followed); throws SaveError
    // when it cannot.
    explicit FileApart(std::filesystem::path path);
    // Takes over `fd`, open for writing at `path`.
    FileApart(std::filesystem::path path, int fd);
    ~FileApart();
    FileApart(const FileApart&) = delete;
    FileApart& operator=(const FileApart&) = delete;

    int Fd() const { return m_fd; }
    // Throws SaveError naming the file for an errno other than 0.
    void Check(int error) const;
    // Flushes the file, then gives it the name `path`, replacing any file there. The file stays
    // open, with any lock taken on it, until the object goes.
    void MoveTo(const std::filesystem::path& path);

private:
    std::filesystem::path m_path;
    int m_fd = -1;
    bool m_moved = false;
};

}  // namespace download
