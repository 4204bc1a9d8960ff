/*
 * Writes a song's identity and its file's length into an attribute of the file, and reads them
 * back. Each text has its byte count in front, so the parser cuts by length and never searches a
 * value for its end. The Take functions eat what they read from the front of one view, in the
 * order FormatSongMark wrote it. MarkSongFile stores the length OpenRegular found, and
 * ReadSongMark compares it with the length found later.
 */
#include "download/SongMark.h"

#include <unistd.h>

#include <charconv>

#include "download/FileAttribute.h"
#include "download/FileSystem.h"

namespace download {
namespace {

constexpr const char* kMarkAttribute = "user.sorvane.song";
constexpr std::string_view kMarkHead = "sorvane-song 1\n";

void PutField(std::string& out, std::string_view field, std::string_view value)
{
    // The id "abc" becomes "id 3\nabc\n"; the count is in bytes, not characters.
    out.append(field).append(" ").append(std::to_string(value.size())).append("\n").append(value).append("\n");
}

std::optional<std::uint64_t> TakeNumber(std::string_view& bytes, std::string_view field)
{
    if (!bytes.starts_with(field) || bytes.substr(field.size()).substr(0, 1) != " ")
        return std::nullopt;
    bytes.remove_prefix(field.size() + 1);
    const auto end = bytes.find('\n');
    std::uint64_t number = 0;
    // Without a line break end is npos, and min keeps from_chars inside the view until the check
    // below refuses it. That check also refuses "12x", where rest stops at the x, and a number
    // past 64 bits.
    const auto [rest, error] = std::from_chars(bytes.data(), bytes.data() + std::min(end, bytes.size()), number);
    if (end == std::string_view::npos || end == 0 || error != std::errc() || rest != bytes.data() + end)
        return std::nullopt;
    bytes.remove_prefix(end + 1);
    return number;
}

std::optional<std::string> TakeField(std::string_view& bytes, std::string_view field)
{
    const auto length = TakeNumber(bytes, field);
    // A byte must follow the value to be its line break: of "abc\n" a length of 3 passes, 4 does
    // not. The size is compared first so that the index stays in range.
    if (!length || *length >= bytes.size() || bytes[*length] != '\n')
        return std::nullopt;
    std::string value(bytes.substr(0, *length));
    bytes.remove_prefix(*length + 1);
    return value;
}

// The regular file at `file`, opened for its attributes without following a link (a FIFO is
// refused, never waited for), with its length; -1 for anything else.
int OpenRegular(const std::filesystem::path& file, std::uint64_t& size)
{
    const int fd = OpenToRead(file, false);
    const auto status = fd < 0 ? std::nullopt : StatusOf(fd);
    if (status && status->kind == FileStatus::Kind::Regular) {
        size = status->size;
        return fd;
    }
    if (fd >= 0)
        ::close(fd);
    return -1;
}

}  // namespace

std::string FormatSongMark(const SongMark& mark)
{
    std::string out(kMarkHead);
    PutField(out, "id", mark.id);
    PutField(out, "name", mark.name);
    PutField(out, "link", mark.link);
    out.append("size ").append(std::to_string(mark.size)).append("\n");
    return out;
}

std::optional<SongMark> ParseSongMark(std::string_view bytes)
{
    if (!bytes.starts_with(kMarkHead))
        return std::nullopt;
    bytes.remove_prefix(kMarkHead.size());
    auto id = TakeField(bytes, "id");
    // A failed take may leave the view cut halfway through a field, so nothing more is taken after
    // one. A size at the end therefore proves that all three texts are there to dereference.
    auto name = id ? TakeField(bytes, "name") : std::nullopt;
    auto link = name ? TakeField(bytes, "link") : std::nullopt;
    const auto size = link ? TakeNumber(bytes, "size") : std::nullopt;
    if (!size || !bytes.empty())
        return std::nullopt;
    return SongMark{.id = std::move(*id), .name = std::move(*name), .link = std::move(*link), .size = *size};
}

void MarkSongFile(const std::filesystem::path& file, std::string_view id, std::string_view name, std::string_view link)
{
    std::uint64_t size = 0;
    const int fd = OpenRegular(file, size);
    if (fd < 0)
        return;
    const std::string mark =
        FormatSongMark({.id = std::string(id), .name = std::string(name), .link = std::string(link), .size = size});
    // A mark not kept costs the song's page on a later run, never a wrong file.
    KeepAttribute(fd, file, kMarkAttribute, mark);
    ::close(fd);
}

std::optional<SongMark> ReadSongMark(const std::filesystem::path& file)
{
    std::uint64_t size = 0;
    const int fd = OpenRegular(file, size);
    if (fd < 0)
        return std::nullopt;
    const std::optional<std::string> bytes = ReadAttribute(fd, file, kMarkAttribute);
    ::close(fd);
    if (!bytes)
        return std::nullopt;
    auto mark = ParseSongMark(*bytes);
    if (!mark || mark->size != size)
        return std::nullopt;
    return mark;
}

}  // namespace download
