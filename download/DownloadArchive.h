#pragma once

#include <filesystem>
#include <mutex>
#include <set>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

// The download archive (--download-archive FILE): the songs saved before, by id, so that a later
// run fetches none of them again, wherever their files have gone since.
namespace download {

// The archive cannot be used; Error(): the system's error number.
class ArchiveError : public std::runtime_error {
public:
    ArchiveError(const char* what, int error) : std::runtime_error(what), m_error(error) {}
    int Error() const { return m_error; }

private:
    int m_error;
};

// The archive file cannot be read. Error() is 0 when the name is not a regular file's (a device, a
// pipe): such a file may never end, or not be the same when read again.
class ArchiveUnreadable : public ArchiveError {
public:
    explicit ArchiveUnreadable(int error) : ArchiveError("download archive unreadable", error) {}
};

// The archive cannot take a line: the file, or the folder it would be made in, cannot be written.
class ArchiveUnwritable : public ArchiveError {
public:
    explicit ArchiveUnwritable(int error) : ArchiveError("download archive unwritable", error) {}
};

class DownloadArchive {
public:
    // Reads the archive at `path` once, line by line (ArchivedKey), however large, holding only
    // the keys of its lines; a line too long to be ours is passed over. A missing file is an
    // empty archive, made by the first Record, when its folder is there (for a symbolic link to
    // nothing, the folder of the name it leads to). Throws ArchiveUnreadable,
    // and ArchiveUnwritable when the file (or, missing, its folder) cannot be written: a run
    // learns that before it saves a song it could not record.
    explicit DownloadArchive(std::filesystem::path path);
    ~DownloadArchive();
    DownloadArchive(const DownloadArchive&) = delete;
    DownloadArchive& operator=(const DownloadArchive&) = delete;

    const std::filesystem::path& Path() const { return m_path; }
    // Whether the archive held the song when it was read.
    bool Contains(std::u16string_view songId) const;
    // Appends the song's line, once a run, and flushes it to the disk before it returns: the song's
    // file must have its final name on the disk already. The line goes in one write(2) to the file
    // opened for appending, so that runs appending at once leave whole lines; a line without its
    // end that another writer left gets one first. Safe to call from several threads. Throws
    // SaveError naming the archive.
    void Record(std::u16string_view songId);

private:
    void OpenForAppending();

    std::filesystem::path m_path;
    std::vector<std::string> m_keys;  // sorted, each once
    std::mutex m_mutex;
    std::set<std::string> m_recorded;  // in this run
    int m_fd = -1;
};

}  // namespace download
