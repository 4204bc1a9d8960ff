#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string_view>

namespace download {

// What the saving asks of the system about its files, where Linux and Windows do it differently:
// each in one file for each system (FileSystemPosix.cpp, FileSystemWindows.cpp), so that the rest
// of download/ is the same on both. Files are C runtime descriptors on both, read and written with
// read() and write(); the calls that fail set errno, and those that return one return 0 for none.

// A file as its entry shows it, a link never followed.
struct FileStatus {
    enum class Kind { Regular, Link, Folder, Other };

    Kind kind = Kind::Other;
    std::uint64_t size = 0;
    std::uint64_t names = 1;  // the file's hard links
    std::uint64_t volume = 0;  // its file system
    std::uint64_t index = 0;  // with volume, the file whatever its names

    bool SameFile(const FileStatus& other) const { return volume == other.volume && index == other.index; }
};

std::optional<FileStatus> StatusOf(int fd);
// The entry `path` names; none when there is none.
std::optional<FileStatus> EntryStatus(const std::filesystem::path& path);

// `path` for reading, `followLink` or not (a link then fails to open); a FIFO or a device is never
// waited for. The descriptor, or -1.
int OpenToRead(const std::filesystem::path& path, bool followLink);
// `path` for appending, made (empty) when missing and `create`. The descriptor, or -1.
int OpenToAppend(const std::filesystem::path& path, bool create);
// A new file at `path`, which must be free (a link there is not followed). The descriptor, or -1.
int CreateNewFile(const std::filesystem::path& path);

// A folder that names are opened, looked at, renamed and removed in. Where the system can, it is
// held open, so that it stays the folder it was whatever its path comes to name meanwhile.
class Folder {
public:
    explicit Folder(std::filesystem::path path);
    ~Folder();
    Folder(const Folder&) = delete;
    Folder& operator=(const Folder&) = delete;

    // The errno of opening it, 0 when it is open.
    int OpenError() const { return m_error; }
    // `name` to read and append to, made empty when missing, a link not followed; not waiting for
    // a FIFO or a device (LetWait ends that). The descriptor, or -1.
    int OpenToUpdate(const std::filesystem::path& name) const;
    std::optional<FileStatus> Status(const std::filesystem::path& name) const;
    // Gives `from` the name `to`: with `replace` over any file there, else only while `to` is free,
    // in one step where the file system can. EEXIST when `to` is taken.
    int Rename(const std::filesystem::path& from, const std::filesystem::path& to, bool replace) const;
    void Remove(const std::filesystem::path& name) const;
    // Puts the names given in the folder on the disk, where the system leaves that to a program.
    void Flush() const;

private:
    std::filesystem::path m_path;
    int m_fd = -1;  // where the system holds folders open
    int m_error = 0;
};

// Whether the file opened by OpenToUpdate may be written by this process alone: false only when
// another process holds it. The hold goes with the descriptor, however the process ends.
bool HoldAlone(int fd);
// Reads and writes wait again, once OpenToUpdate's refusal of FIFOs and devices is past.
void LetWait(int fd);
// Writes `bytes` at the end of the file opened by OpenToAppend, in one step whoever else appends:
// the bytes written, or -1.
long long Append(int fd, std::string_view bytes);
// Up to `count` bytes from `offset`, the file's own offset unchanged: the bytes read, or -1.
long long ReadAt(int fd, char* bytes, std::size_t count, std::uint64_t offset);
// Puts the file's bytes on the disk (and, but for `dataOnly`, all it knows of the file).
int FlushFile(int fd, bool dataOnly = false);
int EmptyFile(int fd);
// The bytes free for this user on the file's file system; none when the system does not tell.
std::optional<std::uint64_t> FreeBytes(int fd);
// The block in which InsertBlocks adds bytes in front of the file's own; 0 where it cannot.
std::uint64_t BlockBytes(int fd);
// Inserts `bytes`, a multiple of BlockBytes, at the file's start without moving its bytes on the
// disk; false, the file as it was, where the file system cannot.
bool InsertBlocks(int fd, std::uint64_t bytes);
// Writes `bytes` over the file's first bytes, an appending descriptor's too. `bytes` is left as what
// was not written.
int WriteAtStart(int fd, std::string_view& bytes);
// Copies `count` bytes of `from` from `offset` on to `to`'s offset.
int CopyBytes(int from, std::uint64_t offset, std::uint64_t count, int to);
// Removes the file `path` (a link, not what it leads to).
void RemoveFile(const std::filesystem::path& path);
// Gives the file `from` the name `to`, replacing any file there.
int ReplaceName(const std::filesystem::path& from, const std::filesystem::path& to);
// Makes the one folder `path`: 0, or the errno why not (EEXIST when a name stands there).
int MakeFolder(const std::filesystem::path& path);
// Whether `path` names one of the devices Windows reserves a name for in every folder (CON, NUL...).
bool NamesADevice(const std::filesystem::path& path);
// 0 when a file could be made in `folder`.
int MayMakeFilesIn(const std::filesystem::path& folder);
// Whether every name the saving gives a file or folder takes the portable form (PortableFileName,
// download/FileName.h) here, asked for or not: on Windows, whose own file systems are the ones that
// form is for. There a device's name would open the device, a ":" would name another file's stream
// or another drive, and names differing only in case are one file's.
bool NamesArePortableHere();

}  // namespace download
