#include "download/FileSystem.h"

#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include <algorithm>
#include <cerrno>
#include <string>
#include <string_view>

#include "download/FileApart.h"

namespace download {
namespace {

// Where LockFileEx holds a file: one byte far past any song's end, so that the lock, which
// Windows enforces on every read and write of the range, never stands in the bytes' way.
constexpr DWORD kLockOffsetHigh = 0x7FFFFFFF;
// Pieces of the copy that writes a tag in front of the file's bytes.
constexpr DWORD kCopyBytes = 1 << 20;

// The errno for the last Windows error, set as errno too.
int ErrnoOfLastError()
{
    switch (::GetLastError()) {
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
        errno = ENOENT;
        break;
    case ERROR_FILE_EXISTS:
    case ERROR_ALREADY_EXISTS:
        errno = EEXIST;
        break;
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL:
        errno = ENOSPC;
        break;
    case ERROR_ACCESS_DENIED:
    case ERROR_SHARING_VIOLATION:
    case ERROR_LOCK_VIOLATION:
        errno = EACCES;
        break;
    case ERROR_WRITE_PROTECT:
        errno = EROFS;
        break;
    case ERROR_INVALID_NAME:
    case ERROR_BAD_PATHNAME:
    case ERROR_DIRECTORY:
        errno = EINVAL;
        break;
    case ERROR_FILENAME_EXCED_RANGE:
        errno = ENAMETOOLONG;
        break;
    case ERROR_NOT_SUPPORTED:
        errno = EOPNOTSUPP;
        break;
    default:
        errno = EIO;
        break;
    }
    return errno;
}

HANDLE HandleOf(int fd)
{
    return reinterpret_cast<HANDLE>(::_get_osfhandle(fd));
}

// A C runtime descriptor for `handle`, which it then owns; -1, the handle closed, when none is left.
int DescriptorOf(HANDLE handle, int flags)
{
    if (handle == INVALID_HANDLE_VALUE) {
        ErrnoOfLastError();
        return -1;
    }
    const int fd = ::_open_osfhandle(reinterpret_cast<intptr_t>(handle), flags | _O_BINARY);
    if (fd < 0) {
        ::CloseHandle(handle);
        errno = EMFILE;
    }
    return fd;
}

// Every file is opened to be renamed and removed while it is open, as on Linux, and never through
// a reparse point (a symbolic link, a junction): the point itself is opened, and refused for not
// being a regular file.
HANDLE OpenHandle(const std::filesystem::path& path, DWORD access, DWORD disposition, bool followLink)
{
    const DWORD flags = FILE_ATTRIBUTE_NORMAL | (followLink ? 0 : FILE_FLAG_OPEN_REPARSE_POINT);
    return ::CreateFileW(path.c_str(), access, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                         disposition, flags | FILE_FLAG_BACKUP_SEMANTICS, nullptr);
}

std::optional<FileStatus> StatusOfHandle(HANDLE handle)
{
    BY_HANDLE_FILE_INFORMATION information{};
    if (!::GetFileInformationByHandle(handle, &information)) {
        ErrnoOfLastError();
        return std::nullopt;
    }
    FileStatus::Kind kind = FileStatus::Kind::Regular;
    if (information.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT)
        kind = FileStatus::Kind::Link;
    else if (information.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
        kind = FileStatus::Kind::Folder;
    else if (::GetFileType(handle) != FILE_TYPE_DISK)
        kind = FileStatus::Kind::Other;
    return FileStatus{
        .kind = kind,
        .size = (std::uint64_t(information.nFileSizeHigh) << 32) | information.nFileSizeLow,
        .names = information.nNumberOfLinks,
        .volume = information.dwVolumeSerialNumber,
        .index = (std::uint64_t(information.nFileIndexHigh) << 32) | information.nFileIndexLow,
    };
}

// The whole path of the open file, to ask the folder's volume about it.
std::optional<std::wstring> PathOf(HANDLE handle)
{
    std::wstring path(MAX_PATH, L'\0');
    for (;;) {
        const DWORD size = ::GetFinalPathNameByHandleW(handle, path.data(), static_cast<DWORD>(path.size()), 0);
        if (size == 0)
            return std::nullopt;
        if (size < path.size()) {
            path.resize(size);
            return path;
        }
        path.resize(size);
    }
}

OVERLAPPED At(std::uint64_t offset)
{
    OVERLAPPED at{};
    at.Offset = static_cast<DWORD>(offset);
    at.OffsetHigh = static_cast<DWORD>(offset >> 32);
    return at;
}

}  // namespace

std::optional<FileStatus> StatusOf(int fd)
{
    return StatusOfHandle(HandleOf(fd));
}

std::optional<FileStatus> EntryStatus(const std::filesystem::path& path)
{
    const HANDLE handle = OpenHandle(path, FILE_READ_ATTRIBUTES, OPEN_EXISTING, false);
    if (handle == INVALID_HANDLE_VALUE)
        return std::nullopt;
    const auto status = StatusOfHandle(handle);
    ::CloseHandle(handle);
    return status;
}

int OpenToRead(const std::filesystem::path& path, bool followLink)
{
    return DescriptorOf(OpenHandle(path, GENERIC_READ, OPEN_EXISTING, followLink), _O_RDONLY);
}

// Appending alone (FILE_APPEND_DATA, not FILE_WRITE_DATA): Windows then puts each write at the
// end in one step, as O_APPEND does, so that writers at once never write over each other's lines.
int OpenToAppend(const std::filesystem::path& path, bool create)
{
    return DescriptorOf(OpenHandle(path, GENERIC_READ | FILE_APPEND_DATA, create ? OPEN_ALWAYS : OPEN_EXISTING, true),
                        _O_RDWR | _O_APPEND);
}

int CreateNewFile(const std::filesystem::path& path)
{
    return DescriptorOf(OpenHandle(path, GENERIC_READ | GENERIC_WRITE, CREATE_NEW, false), _O_RDWR);
}

// Windows holds no folder open for names to be opened in: each name is its path in the folder.
Folder::Folder(std::filesystem::path path) : m_path(path.empty() ? "." : std::move(path))
{
    const auto status = EntryStatus(m_path);
    if (!status)
        m_error = errno;
    else if (status->kind != FileStatus::Kind::Folder)
        m_error = ENOTDIR;
}

Folder::~Folder() = default;

int Folder::OpenToUpdate(const std::filesystem::path& name) const
{
    return DescriptorOf(OpenHandle(m_path / name, GENERIC_READ | GENERIC_WRITE, OPEN_ALWAYS, false),
                        _O_RDWR | _O_APPEND);
}

std::optional<FileStatus> Folder::Status(const std::filesystem::path& name) const
{
    return EntryStatus(m_path / name);
}

// MoveFileExW without MOVEFILE_REPLACE_EXISTING takes a name only while it is free, in one step.
int Folder::Rename(const std::filesystem::path& from, const std::filesystem::path& to, bool replace) const
{
    if (::MoveFileExW((m_path / from).c_str(), (m_path / to).c_str(), replace ? MOVEFILE_REPLACE_EXISTING : 0))
        return 0;
    return ErrnoOfLastError();
}

void Folder::Remove(const std::filesystem::path& name) const
{
    RemoveFile(m_path / name);
}

// NTFS journals its names itself: a folder is flushed only with rights a user lacks.
void Folder::Flush() const {}

bool HoldAlone(int fd)
{
    OVERLAPPED at{};
    at.OffsetHigh = kLockOffsetHigh;
    if (::LockFileEx(HandleOf(fd), LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY, 0, 1, 0, &at))
        return true;
    // A file system that keeps no locks leaves the file unguarded, as on Linux.
    return ::GetLastError() != ERROR_LOCK_VIOLATION && ::GetLastError() != ERROR_IO_PENDING;
}

// Nothing to end: Windows opens no FIFO or device through a file's name in a folder.
void LetWait(int) {}

// An offset of all ones writes at the end; the C runtime's own append seeks first. Whether the end
// is found and written in one step is the file system's to keep (Wine's does not), so appenders
// also take turns on a lock byte of their own, beside HoldAlone's.
long long Append(int fd, std::string_view bytes)
{
    const HANDLE handle = HandleOf(fd);
    OVERLAPPED turn{};
    turn.Offset = 1;
    turn.OffsetHigh = kLockOffsetHigh;
    // A file system that keeps no locks appends unguarded, as before.
    const bool locked = ::LockFileEx(handle, LOCKFILE_EXCLUSIVE_LOCK, 0, 1, 0, &turn);
    OVERLAPPED end{};
    end.Offset = MAXDWORD;
    end.OffsetHigh = MAXDWORD;
    DWORD written = 0;
    const bool done = ::WriteFile(handle, bytes.data(),
                                  static_cast<DWORD>(std::min<std::size_t>(bytes.size(), MAXDWORD)), &written, &end);
    const DWORD error = ::GetLastError();
    if (locked)
        ::UnlockFileEx(handle, 0, 1, 0, &turn);
    if (!done) {
        ::SetLastError(error);
        ErrnoOfLastError();
        return -1;
    }
    return written;
}

long long ReadAt(int fd, char* bytes, std::size_t count, std::uint64_t offset)
{
    // ReadFile at an offset moves the file's offset: it is put back, for the appends that follow.
    const long long before = ::_lseeki64(fd, 0, SEEK_CUR);
    OVERLAPPED at = At(offset);
    DWORD read = 0;
    const bool done =
        ::ReadFile(HandleOf(fd), bytes, static_cast<DWORD>(std::min<std::size_t>(count, MAXDWORD)), &read, &at) ||
        ::GetLastError() == ERROR_HANDLE_EOF;
    if (before >= 0)
        ::_lseeki64(fd, before, SEEK_SET);
    if (!done) {
        ErrnoOfLastError();
        return -1;
    }
    return read;
}

int FlushFile(int fd, bool)
{
    return ::FlushFileBuffers(HandleOf(fd)) ? 0 : ErrnoOfLastError();
}

int EmptyFile(int fd)
{
    return ::_chsize_s(fd, 0);
}

std::optional<std::uint64_t> FreeBytes(int fd)
{
    const auto path = PathOf(HandleOf(fd));
    if (!path)
        return std::nullopt;
    const std::wstring folder = std::filesystem::path(*path).parent_path().wstring();
    ULARGE_INTEGER free{};
    if (!::GetDiskFreeSpaceExW(folder.c_str(), &free, nullptr, nullptr))
        return std::nullopt;
    return free.QuadPart;
}

// NTFS inserts no blocks in front of a file's bytes: a tag is written by the copy.
std::uint64_t BlockBytes(int)
{
    return 0;
}

bool InsertBlocks(int, std::uint64_t)
{
    return false;
}

int WriteAtStart(int fd, std::string_view& bytes)
{
    OVERLAPPED at = At(0);
    while (!bytes.empty()) {
        DWORD written = 0;
        if (!::WriteFile(HandleOf(fd), bytes.data(), static_cast<DWORD>(std::min<std::size_t>(bytes.size(), MAXDWORD)),
                         &written, &at))
            return ErrnoOfLastError();
        if (written == 0)
            return ENOSPC;
        bytes.remove_prefix(written);
        const std::uint64_t next = (std::uint64_t(at.OffsetHigh) << 32 | at.Offset) + written;
        at = At(next);
    }
    return 0;
}

int CopyBytes(int from, std::uint64_t offset, std::uint64_t count, int to)
{
    std::string buffer(kCopyBytes, '\0');
    while (count > 0) {
        const long long got = ReadAt(from, buffer.data(), std::min<std::uint64_t>(count, buffer.size()), offset);
        if (got < 0)
            return errno;
        if (got == 0)
            return EIO;  // the file ended before its size: it changed under us
        std::string_view piece(buffer.data(), static_cast<std::size_t>(got));
        if (const int error = WriteAll(to, piece); error != 0)
            return error;
        offset += static_cast<std::uint64_t>(got);
        count -= static_cast<std::uint64_t>(got);
    }
    return 0;
}

void RemoveFile(const std::filesystem::path& path)
{
    ::DeleteFileW(path.c_str());
}

int ReplaceName(const std::filesystem::path& from, const std::filesystem::path& to)
{
    return ::MoveFileExW(from.c_str(), to.c_str(), MOVEFILE_REPLACE_EXISTING) ? 0 : ErrnoOfLastError();
}

int MakeFolder(const std::filesystem::path& path)
{
    return ::CreateDirectoryW(path.c_str(), nullptr) ? 0 : ErrnoOfLastError();
}

// Windows gives a device's name the device's own whole path, \\.\CON.
bool NamesADevice(const std::filesystem::path& path)
{
    wchar_t whole[MAX_PATH];
    const DWORD size = ::GetFullPathNameW(path.c_str(), MAX_PATH, whole, nullptr);
    return size > 4 && size < MAX_PATH && std::wstring_view(whole, 4) == L"\\\\.\\";
}

int MayMakeFilesIn(const std::filesystem::path& folder)
{
    const auto status = EntryStatus(folder);
    if (!status)
        return errno;
    return status->kind == FileStatus::Kind::Folder ? 0 : ENOTDIR;
}

bool NamesArePortableHere()
{
    return true;
}

}  // namespace download
