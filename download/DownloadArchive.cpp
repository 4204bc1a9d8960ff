#include "download/DownloadArchive.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>

#include "download/ArchiveLine.h"
#include "download/FileSystem.h"
#include "download/SaveError.h"

namespace download {
namespace {

constexpr std::size_t kReadBytes = 64 * 1024;
// Longer than any line of ours, with room for blanks; a longer line is another program's or garbage.
constexpr std::size_t kLongestLine = 1024;

// Closes the descriptor however reading ends.
class ReadOnlyFile {
public:
    explicit ReadOnlyFile(int fd) : m_fd(fd) {}
    ~ReadOnlyFile() { ::close(m_fd); }
    ReadOnlyFile(const ReadOnlyFile&) = delete;
    ReadOnlyFile& operator=(const ReadOnlyFile&) = delete;
    int Fd() const { return m_fd; }

private:
    int m_fd;
};

// Gathers the keys of the lines given piece by piece, whatever the pieces' bounds.
class LineReader {
public:
    explicit LineReader(std::vector<std::string>& keys) : m_keys(keys) {}

    void Add(std::string_view bytes)
    {
        while (!bytes.empty()) {
            const auto end = bytes.find('\n');
            if (end == std::string_view::npos) {
                Take(bytes);
                return;
            }
            // A line wholly in this piece is read where it stands.
            if (m_line.empty() && !m_tooLong) {
                Keep(bytes.substr(0, end));
            } else {
                Take(bytes.substr(0, end));
                EndLine();
            }
            bytes.remove_prefix(end + 1);
        }
    }

    // Ends the line gathered from earlier pieces: at its line break, or at the end of the file for
    // a last line without one.
    void EndLine()
    {
        if (!m_tooLong)
            Keep(m_line);
        m_line.clear();
        m_tooLong = false;
    }

private:
    void Keep(std::string_view line)
    {
        if (line.size() > kLongestLine)
            return;
        if (const auto key = ArchivedKey(line))
            m_keys.emplace_back(*key);
    }

    void Take(std::string_view piece)
    {
        if (m_tooLong)
            return;
        if (m_line.size() + piece.size() > kLongestLine) {
            m_tooLong = true;
            m_line.clear();
            return;
        }
        m_line.append(piece);
    }

    std::vector<std::string>& m_keys;
    std::string m_line;
    bool m_tooLong = false;
};

// Links followed to find where a missing archive is made, as many as the system follows.
constexpr int kMostLinks = 40;

// The folder a missing archive is made in by the first line: its name's, or for a symbolic link
// to nothing, the folder of the name the link leads to (which that line's open makes).
std::filesystem::path MissingFileFolder(std::filesystem::path path)
{
    std::error_code error;
    for (int link = 0; link < kMostLinks && std::filesystem::is_symlink(std::filesystem::symlink_status(path, error));
         ++link) {
        const std::filesystem::path target = std::filesystem::read_symlink(path, error);
        if (error)
            break;
        path = target.is_absolute() ? target : path.parent_path() / target;
    }
    return path.parent_path().empty() ? "." : path.parent_path();
}

std::vector<std::string> ReadKeys(const std::filesystem::path& path)
{
    const int fd = OpenToRead(path, true);
    if (fd < 0) {
        const int error = errno;
        // Missing, it is made by the first line: its folder must be there, or no line could be.
        std::error_code ignored;
        if (error == ENOENT && std::filesystem::is_directory(MissingFileFolder(path), ignored))
            return {};
        throw ArchiveUnreadable(error);
    }
    const ReadOnlyFile file(fd);
    const auto status = StatusOf(fd);
    if (!status)
        throw ArchiveUnreadable(errno);
    if (status->kind == FileStatus::Kind::Folder)
        throw ArchiveUnreadable(EISDIR);
    if (status->kind != FileStatus::Kind::Regular)
        throw ArchiveUnreadable(0);
    std::vector<std::string> keys;
    LineReader lines(keys);
    std::string buffer(kReadBytes, '\0');
    for (;;) {
        const ssize_t got = ::read(fd, buffer.data(), buffer.size());
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            throw ArchiveUnreadable(errno);
        if (got == 0)
            break;
        lines.Add(std::string_view(buffer.data(), static_cast<std::size_t>(got)));
    }
    lines.EndLine();
    std::sort(keys.begin(), keys.end());
    keys.erase(std::unique(keys.begin(), keys.end()), keys.end());
    keys.shrink_to_fit();
    return keys;
}

// Whether the file's last byte ends a line; an empty file has no line to end.
bool EndsALine(int fd)
{
    const auto status = StatusOf(fd);
    if (!status || status->size == 0)
        return true;
    char last = '\n';
    return ReadAt(fd, &last, 1, status->size - 1) != 1 || last == '\n';
}

}  // namespace

DownloadArchive::DownloadArchive(std::filesystem::path path) : m_path(std::move(path)), m_keys(ReadKeys(m_path))
{
    m_fd = OpenToAppend(m_path, false);
    if (m_fd >= 0)
        return;
    if (errno != ENOENT)
        throw ArchiveUnwritable(errno);
    // Missing: the first Record makes it in its folder (ReadKeys found that folder there).
    if (const int error = MayMakeFilesIn(MissingFileFolder(m_path)); error != 0)
        throw ArchiveUnwritable(error);
}

DownloadArchive::~DownloadArchive()
{
    if (m_fd >= 0)
        ::close(m_fd);
}

bool DownloadArchive::Contains(std::u16string_view songId) const
{
    return std::binary_search(m_keys.begin(), m_keys.end(), ArchiveKey(songId));
}

void DownloadArchive::OpenForAppending()
{
    if (m_fd >= 0)
        return;
    m_fd = OpenToAppend(m_path, true);
    if (m_fd < 0)
        throw SaveError(errno, m_path);
}

void DownloadArchive::Record(std::u16string_view songId)
{
    std::string key = ArchiveKey(songId);
    const std::scoped_lock lock(m_mutex);
    if (key.empty() || m_recorded.contains(key))
        return;
    OpenForAppending();
    std::string line = ArchiveLine(songId);
    // Two runs that both find a line without its end add a blank line between, which is skipped.
    if (!EndsALine(m_fd))
        line.insert(0, "\n");
    long long written = -1;
    do {
        written = Append(m_fd, line);
    } while (written < 0 && errno == EINTR);
    if (written < 0)
        throw SaveError(errno, m_path);
    // Only a full disk or a size limit cuts a write to a file short; the next line starts afresh.
    if (static_cast<std::size_t>(written) != line.size())
        throw SaveError(ENOSPC, m_path);
    if (const int error = FlushFile(m_fd, true); error != 0)
        throw SaveError(error, m_path);
    m_recorded.insert(std::move(key));
}

}  // namespace download
