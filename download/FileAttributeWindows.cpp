#include "download/FileAttribute.h"

#include <windows.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <string_view>

#include "download/FileName.h"
#include "download/FileSystem.h"
#include "text/Utf8Path.h"

namespace download {
namespace {

// Beside the files, so that every listing of the folder passes it by as no file of a song's.
constexpr const char* kCompanionFolder = ".sorvane";

// FNV-1a: the same number for a name on every build, so that a later run finds the companion.
std::uint64_t NameNumber(std::string_view name)
{
    std::uint64_t number = 14695981039346656037ull;
    for (const char c : name)
        number = (number ^ static_cast<unsigned char>(c)) * 1099511628211ull;
    return number;
}

// FOLDER\.sorvane\NAME.KIND for attribute "user.sorvane.KIND" of FOLDER\NAME. A NAME too long for
// that name to fit 255 bytes while it is written is cut, and the number of the whole name keeps it
// apart from others cut alike (the owner line still says whose a companion is).
std::filesystem::path CompanionOf(const std::filesystem::path& file, const char* name)
{
    const char* dot = std::strrchr(name, '.');
    const std::string_view kind = dot ? dot : name;
    std::string companion = text::Utf8OfPath(file.filename());
    if (companion.size() + kind.size() + kRewriteSuffix.size() > kMaxFileNameBytes) {
        char number[18];
        std::snprintf(number, sizeof number, "~%016llx", static_cast<unsigned long long>(NameNumber(companion)));
        TruncateUtf8(companion, kMaxFileNameBytes - kind.size() - kRewriteSuffix.size() - (sizeof number - 1));
        companion += number;
    }
    companion += kind;
    // Joined as text: "/" would take a name such as "C:x" for another drive's path.
    std::filesystem::path path = file.parent_path() / kCompanionFolder;
    path += std::filesystem::path::preferred_separator;
    return path += text::PathOfUtf8(companion);
}

// What a companion starts with: the file it was written for, whatever name that file has now, so
// that a file made anew under the same name never takes another's record. NTFS's file index holds
// a count of the times its record was reused, so a new file never gets an old one's.
std::string Owner(int fd)
{
    const auto status = StatusOf(fd);
    if (!status)
        return {};
    return std::to_string(status->volume) + " " + std::to_string(status->index) + "\n";
}

// The companions' folder is made when missing; another thread or run that drops its last companion
// meanwhile takes the folder away again (RemoveAttribute), and then it is made once more.
std::ofstream CreateInCompanionFolder(const std::filesystem::path& written)
{
    const std::filesystem::path folder = written.parent_path();
    std::ofstream out;
    for (int attempt = 0; attempt < 8 && !out.is_open(); ++attempt) {
        std::error_code error;
        if (std::filesystem::create_directory(folder, error))
            ::SetFileAttributesW(folder.c_str(), FILE_ATTRIBUTE_HIDDEN);
        out.open(written, std::ios::binary | std::ios::trunc);
    }
    return out;
}

}  // namespace

std::optional<std::string> ReadAttribute(int fd, const std::filesystem::path& file, const char* name)
{
    const std::string owner = Owner(fd);
    std::ifstream in(CompanionOf(file, name), std::ios::binary);
    if (owner.empty() || !in)
        return std::nullopt;
    std::string value(owner.size() + kMaxAttributeBytes + 1, '\0');
    in.read(value.data(), static_cast<std::streamsize>(value.size()));
    value.resize(static_cast<std::size_t>(in.gcount()));
    if (!value.starts_with(owner) || value.size() > owner.size() + kMaxAttributeBytes)
        return std::nullopt;
    return value.substr(owner.size());
}

// Written apart and renamed over the companion: a crash leaves the old one or the new one whole.
void KeepAttribute(int fd, const std::filesystem::path& file, const char* name, std::string_view value)
{
    const std::string owner = Owner(fd);
    if (owner.empty() || value.size() > kMaxAttributeBytes)
        return;
    const std::filesystem::path companion = CompanionOf(file, name);
    std::filesystem::path written = companion;
    written += kRewriteSuffix;
    {
        std::ofstream out = CreateInCompanionFolder(written);
        out << owner << value;
        if (!out.flush()) {
            out.close();
            RemoveFile(written);
            return;
        }
    }
    if (ReplaceName(written, companion) != 0)
        RemoveFile(written);
}

// The companions' folder goes with its last companion: a folder of saved songs holds nothing else.
void RemoveAttribute(int, const std::filesystem::path& file, const char* name)
{
    const std::filesystem::path companion = CompanionOf(file, name);
    RemoveFile(companion);
    ::RemoveDirectoryW(companion.parent_path().c_str());  // refused while another companion is there
}

}  // namespace download
