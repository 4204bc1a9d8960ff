#include "cli/ConfigFile.h"

#include <unistd.h>

#include <cerrno>

#include "cli/Console.h"
#include "cli/Options.h"
#include "download/FileSystem.h"
#include "messages/Translate.h"
#include "text/Blanks.h"
#include "text/Utf8Path.h"

namespace cli {
namespace {

// Far above any config file people write; a larger one is another file named by mistake.
constexpr std::size_t kMaxConfigBytes = 1 << 20;
constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

std::string FromHome(std::string_view value, const std::string& home)
{
    if (value == "~" ||
        (value.size() > 1 && value.front() == '~' && HomeSeparators().find(value[1]) != std::string_view::npos))
        return home + std::string(value.substr(1));
    return std::string(value);
}

bool IsBlank(char c)
{
    return c == ' ' || c == '\t';
}

// Where a comment starts in `text`: at a "#" after a blank, so that an address's "#fragment"
// stays part of its value; npos for none.
std::size_t CommentStart(std::string_view text)
{
    for (std::size_t at = text.find('#'); at != std::string_view::npos; at = text.find('#', at + 1)) {
        if (at > 0 && IsBlank(text[at - 1]))
            return at;
    }
    return std::string_view::npos;
}

// Whether `rest`, what follows a value's closing quote, is blanks alone, perhaps with a comment.
bool OnlyAComment(std::string_view rest)
{
    const std::string_view trimmed = text::TrimmedBlanks(rest);
    return trimmed.empty() || (IsBlank(rest.front()) && trimmed.front() == '#');
}

// A value as written after "=": without its comment and the blanks around it, and without one
// pair of matching quotes around it, which keep what they hold as it is (blanks at its ends, " #").
std::string_view ValueOf(std::string_view written)
{
    const std::string_view value = text::TrimmedBlanks(written);
    if (!value.empty() && (value.front() == '"' || value.front() == '\'')) {
        const auto close = value.find(value.front(), 1);
        if (close != std::string_view::npos && OnlyAComment(value.substr(close + 1)))
            return value.substr(1, close - 1);
    }
    return text::TrimmedBlanks(written.substr(0, CommentStart(written)));
}

// Reads `fd` to its end, or to one byte past kMaxConfigBytes; the errno of a read that failed, else 0.
int ReadConfigBytes(int fd, std::string& text)
{
    char buffer[64 * 1024];
    while (text.size() <= kMaxConfigBytes) {
        const ssize_t got = ::read(fd, buffer, sizeof buffer);
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            return got < 0 ? errno : 0;
        text.append(buffer, static_cast<std::size_t>(got));
    }
    return 0;
}

}  // namespace

std::optional<std::filesystem::path> DefaultConfigPath(const char* xdgConfigHome, const char* home)
{
    if (xdgConfigHome && *xdgConfigHome)
        return std::filesystem::path(xdgConfigHome) / "sorvane" / "config";
    if (home && *home)
        return std::filesystem::path(home) / ".config" / "sorvane" / "config";
    return std::nullopt;
}

std::vector<ConfigSetting> ParseConfig(std::string_view text, const std::string& file, const std::string& home)
{
    // Editors on some systems start a UTF-8 file with a byte order mark.
    if (text.starts_with(kByteOrderMark))
        text.remove_prefix(kByteOrderMark.size());
    std::vector<ConfigSetting> settings;
    int number = 0;
    while (!text.empty()) {
        const auto end = text.find('\n');
        const std::string_view line = text::TrimmedBlanks(text.substr(0, end));
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
        ++number;
        const std::string where = file + ":" + std::to_string(number) + ": ";
        // What follows a NUL would be lost wherever the value goes as a C string.
        if (line.find('\0') != std::string_view::npos)
            throw UsageError(where + messages::Tr("the line holds a NUL byte, which no setting takes"));
        if (line.empty() || line.starts_with('#'))
            continue;
        const auto equals = line.find('=');
        const auto comment = CommentStart(line);
        // A name alone means "true", as a flag on the command line.
        const bool nameAlone = equals == std::string_view::npos || comment < equals;
        const std::string_view name = text::TrimmedBlanks(line.substr(0, nameAlone ? comment : equals));
        if (name.empty())
            throw UsageError(where + messages::Tr("a setting needs a name before '='"));
        const std::string_view value = nameAlone ? "true" : ValueOf(line.substr(equals + 1));
        settings.push_back({file, number, std::string(name), FromHome(value, home)});
    }
    return settings;
}

std::optional<std::vector<ConfigSetting>> ReadConfigFile(const std::filesystem::path& path, bool mustExist,
                                                         const std::string& home)
{
    // Not blocking, so that a pipe opens at once, to be refused with the other files that are not
    // regular: one may never end, or wait for a writer.
    const std::string name = text::Utf8OfPath(path);
    const int fd = download::OpenToRead(path, true);
    if (fd < 0) {
        const int error = errno;
        if (!mustExist && error == ENOENT)
            return std::nullopt;
        throw CannotRead(name, error);
    }
    const auto status = download::StatusOf(fd);
    using Kind = download::FileStatus::Kind;
    int error = !status ? errno : (status->kind == Kind::Folder ? EISDIR : 0);
    const bool regular = status && status->kind == Kind::Regular;
    std::string text;
    if (error == 0 && regular)
        error = ReadConfigBytes(fd, text);
    ::close(fd);
    if (error != 0)
        throw CannotRead(name, error);
    if (!regular)
        throw NotARegularFile(name);
    if (text.size() > kMaxConfigBytes)
        throw UsageError(messages::Format(
            messages::Tr("cannot read '%s': larger than 1 MiB, too large for a config file"), name.c_str()));
    return ParseConfig(text, name, home);
}

}  // namespace cli
