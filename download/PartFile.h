#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

#include "download/RoomPromise.h"

namespace download {

class Folder;

// Writing a piece would leave the disk less free room than the reserve the file keeps: the piece
// is not written, and the file is as it was before it.
class NoRoom : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A song's file while it is fetched: NAME.part beside its final name, kept between attempts and
// between runs so that a transfer can resume. Appended bytes are written in pieces of
// kWriteBytes, and whatever is left when the object goes; only Finish gives the final name, once
// the bytes are on the disk. Every failure of the disk throws SaveError naming the file.
//
// The .part is held for this process alone while the object lives (an exclusive flock, or
// LockFileEx on Windows, which goes with the process however it ends), so that two runs saving
// into one folder never write one file: the second is refused (NameUnusable) rather than kept
// waiting. Every name is opened, renamed and removed in the folder (download/FileSystem.h) without
// following a symbolic link.
//
// A .part carries a small record of what it holds (Remember), as a user extended attribute or a
// companion file (download/FileAttribute.h), so that a later run can tell whether the server still
// has the same file (docs/design.md).
class PartFile {
public:
    // Pieces of the network's size would cost a system call each for a few kilobytes.
    static constexpr std::size_t kWriteBytes = 128 * 1024;

    // Whether the final name may replace a file there (--force), or only take a name that is free.
    enum class FinalName { New, MayReplace };

    // Opens `finalPath` + ".part", made empty when missing. No piece is written that would leave
    // fewer than `keepFree` bytes free on its file system (NoRoom). Throws NameUnusable when the
    // name is not a regular file's (a link, a folder, a FIFO, a device), has another name too (a
    // hard link, whose bytes writing would change), or another process holds it.
    explicit PartFile(std::filesystem::path finalPath, std::uint64_t keepFree = 0,
                      FinalName finalName = FinalName::New);
    ~PartFile();
    PartFile(const PartFile&) = delete;
    PartFile& operator=(const PartFile&) = delete;

    const std::filesystem::path& Path() const { return m_partPath; }
    std::uint64_t Size() const { return m_size; }
    // Up to `count` of the first bytes.
    std::string FirstBytes(std::size_t count);
    void Append(std::string_view bytes);
    // Throws the bytes kept, and the record, away: the next byte written is the file's first.
    void Clear();
    // Writes the bytes held back, so that the whole file can be read at Path().
    void WriteHeldBack();
    // Flushes the bytes to the disk, then gives them the final name, without the record. The
    // name is on the disk for good once the folder is flushed (FlushFolder). Throws NameUnusable,
    // leaving the whole file under its .part name, when the final name was taken meanwhile and
    // may not be replaced.
    void Finish();
    // Finish for the file with `head` in place of its first `replaced` bytes. A head that grows the
    // file by a multiple of BlockBytes() goes into the .part itself where the file system can
    // insert blocks in front of a file's bytes without moving them (ext4, XFS), and the record is
    // dropped once they are in: what a crash leaves is longer than the server's file, and fetched
    // again. Elsewhere the
    // new file is written apart (FINAL + kRewriteSuffix) and flushed, then takes the .part's name
    // and then the final one; a failure leaves the .part as it was, a crash at worst a .part
    // without a record and the file apart. Either way the final name never holds a file written
    // halfway. Throws NoRoom, leaving the .part as it was, when a copy would take the reserve.
    // Nothing more may be written through the object afterwards.
    void FinishWithHead(std::string_view head, std::uint64_t replaced);
    // The file system's block: the unit in which FinishWithHead may insert bytes in place.
    std::uint64_t BlockBytes() const;
    // Removes the .part file: what it holds can never become the file. Nothing more may be written
    // through the object afterwards.
    void Remove();

    // The record kept with the bytes; none when there is none or it cannot be read.
    std::optional<std::string> Recorded() const;
    // Keeps `record` with the bytes, replacing any before. Where the file system keeps no such
    // record, or refuses this one, nothing is kept: the next run then starts the file over.
    void Remember(std::string_view record);
    // The bytes free for this program on the file's file system, less the room other files of
    // this process were promised there (PromiseRoom) and have not written yet.
    std::uint64_t FreeBytes() const;
    // Promises the file room for `bytes` more, unless `refusal`, given FreeBytes(), says why not:
    // the others count them as taken until they are written, the next promise, Remove, or the
    // object goes. No other promise is made between the look at the free room and this one.
    std::optional<std::string> PromiseRoom(std::uint64_t bytes,
                                           const std::function<std::optional<std::string>(std::uint64_t)>& refusal);

private:
    int OpenLocked() const;
    void Forget();
    void GiveFinalName();
    bool InsertHead(std::string_view head, std::uint64_t replaced);

    std::filesystem::path m_finalPath;
    std::filesystem::path m_partPath;
    std::uint64_t m_keepFree;
    bool m_mayReplace;
    std::unique_ptr<Folder> m_folder;  // of both names
    int m_fd = -1;
    std::uint64_t m_fileSystem = 0;
    RoomPromise m_promise;
    std::uint64_t m_size = 0;  // with the bytes not yet written
    std::string m_unwritten;
};

// Puts the names given in `folder` on the disk, even if the power goes. Whoever saves many files
// does this once, after the last: a file whose new name is lost comes back whole under its .part
// name, which the next run finishes without fetching a byte.
void FlushFolder(const std::filesystem::path& folder);

}  // namespace download
