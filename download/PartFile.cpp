#include "download/PartFile.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>

#include "download/FileApart.h"
#include "download/FileAttribute.h"
#include "download/FileName.h"
#include "download/FileSystem.h"
#include "download/NameUnusable.h"
#include "download/SaveError.h"
#include "messages/Translate.h"
#include "text/Utf8Path.h"

namespace download {
namespace {

constexpr const char* kRecordAttribute = "user.sorvane.resume";
// Each time, the run that held the .part gave it its final name or removed it just as this one
// opened it; more than a few in a row is a run that saves the same file again and again.
constexpr int kOpenAttempts = 4;

std::filesystem::path WithSuffix(std::filesystem::path path, std::string_view suffix)
{
    return path += std::string(suffix);
}

}  // namespace

PartFile::PartFile(std::filesystem::path finalPath, std::uint64_t keepFree, FinalName finalName)
    : m_finalPath(std::move(finalPath)), m_partPath(WithSuffix(m_finalPath, kPartSuffix)), m_keepFree(keepFree),
      m_mayReplace(finalName == FinalName::MayReplace), m_folder(std::make_unique<Folder>(m_finalPath.parent_path()))
{
    if (m_folder->OpenError() != 0)
        throw SaveError(m_folder->OpenError(), m_partPath);
    m_fd = OpenLocked();
    const auto status = StatusOf(m_fd);
    if (!status) {
        const int error = errno;
        ::close(m_fd);
        throw SaveError(error, m_partPath);
    }
    m_size = status->size;
    m_fileSystem = status->volume;
}

// The .part, a regular file opened without following a link (a FIFO or a device is never waited
// for, only refused) and held for this process; the name still names it once it is held.
int PartFile::OpenLocked() const
{
    const std::filesystem::path name = m_partPath.filename();
    for (int attempt = 0; attempt < kOpenAttempts; ++attempt) {
        const int fd = m_folder->OpenToUpdate(name);
        const auto opened = fd < 0 ? std::nullopt : StatusOf(fd);
        if (!opened) {
            const int error = errno;
            if (fd >= 0)
                ::close(fd);
            else if (const auto named = m_folder->Status(name))
                if (const auto why = WhyNotAFile(*named, m_partPath))
                    throw NameUnusable(*why);
            throw SaveError(error, m_partPath);
        }
        if (const auto why = WhyNotAFile(*opened, m_partPath)) {
            ::close(fd);
            throw NameUnusable(*why);
        }
        if (!HoldAlone(fd)) {
            ::close(fd);
            throw NameUnusable(SavedElsewhere());
        }
        // The process that held the lock may have renamed or removed the file before letting go:
        // the lock then guards a file the name no longer stands for.
        const auto named = m_folder->Status(name);
        if (named && named->SameFile(*opened)) {
            // Only once the lock is held: a holder that gives the final name as a second link
            // (Folder::Rename) has two names only while it holds the file.
            if (const auto why = WhyNotWritable(*named, m_partPath)) {
                ::close(fd);
                throw NameUnusable(*why);
            }
            LetWait(fd);
            return fd;
        }
        ::close(fd);
    }
    throw NameUnusable(SavedElsewhere());
}

PartFile::~PartFile()
{
    try {
        WriteHeldBack();  // kept for the next attempt or run
    } catch (const std::runtime_error&) {
        // SaveError or NoRoom: the .part file ends where the disk stopped taking bytes; a resume
        // starts there.
    }
    if (m_fd >= 0)
        ::close(m_fd);
}

std::string PartFile::FirstBytes(std::size_t count)
{
    WriteHeldBack();
    std::string bytes(count, '\0');
    const long long read = ReadAt(m_fd, bytes.data(), count, 0);
    bytes.resize(read > 0 ? static_cast<std::size_t>(read) : 0);
    return bytes;
}

void PartFile::Append(std::string_view bytes)
{
    m_unwritten.append(bytes);
    m_size += bytes.size();
    if (m_unwritten.size() >= kWriteBytes)
        WriteHeldBack();
}

void PartFile::WriteHeldBack()
{
    if (m_unwritten.empty())
        return;
    if (m_keepFree > 0 && FreeBytes() < m_keepFree + m_unwritten.size()) {
        m_size -= m_unwritten.size();
        m_unwritten.clear();
        throw NoRoom("the disk is nearly full");
    }
    std::string_view rest = m_unwritten;
    const int error = WriteAll(m_fd, rest);
    m_promise.Written(m_unwritten.size() - rest.size());
    // What did not fit is not kept: Size tells what the file holds.
    m_size -= rest.size();
    m_unwritten.clear();
    if (error != 0)
        throw SaveError(error, m_partPath);
}

void PartFile::Clear()
{
    m_unwritten.clear();
    Forget();
    if (m_size == 0)
        return;
    // On the disk before a new record can be: a crash never pairs a new file's record with the
    // old file's bytes.
    int error = EmptyFile(m_fd);
    if (error == 0)
        error = FlushFile(m_fd);
    if (error != 0)
        throw SaveError(error, m_partPath);
    m_size = 0;
}

void PartFile::Finish()
{
    WriteHeldBack();
    Forget();
    if (const int error = FlushFile(m_fd); error != 0)
        throw SaveError(error, m_partPath);
    GiveFinalName();
}

void PartFile::FinishWithHead(std::string_view head, std::uint64_t replaced)
{
    WriteHeldBack();
    replaced = std::min(replaced, m_size);
    if (InsertHead(head, replaced)) {
        if (const int error = FlushFile(m_fd); error != 0)
            throw SaveError(error, m_partPath);
        GiveFinalName();
        return;
    }
    const std::uint64_t size = head.size() + (m_size - replaced);
    if (m_keepFree > 0 && FreeBytes() < m_keepFree + size)
        throw NoRoom("the disk is nearly full");
    FileApart apart(WithSuffix(m_finalPath, kRewriteSuffix));
    // Under the .part's name the new file is held as the old one was, until it has the final name.
    HoldAlone(apart.Fd());
    std::string_view rest = head;
    apart.Check(WriteAll(apart.Fd(), rest));
    apart.Check(CopyBytes(m_fd, replaced, m_size - replaced, apart.Fd()));
    // Windows replaces no file that is open: the old one is let go first, the new one held already,
    // and its record with it where the record is a file of its own.
    Forget();
    ::close(m_fd);
    m_fd = -1;
    // The new file takes the .part's name in one step: the old bytes and their record go with it.
    apart.MoveTo(m_partPath);
    GiveFinalName();
}

// The head in place: the blocks it adds inserted in front of the file's bytes, which stay where
// they are on the disk, then the head written over the first of them. False, with the file's bytes
// as they were, where the file system cannot insert them.
bool PartFile::InsertHead(std::string_view head, std::uint64_t replaced)
{
    // A head of the old one's size would be written over the server's bytes in place, which a
    // crash could leave half done at the very size the record vouches for: that one is copied.
    const std::uint64_t block = BlockBytes();
    if (head.size() <= replaced || block == 0 || (head.size() - replaced) % block != 0)
        return false;
    // Where the file system refuses, the .part is the server's file still, its record with it.
    const std::uint64_t added = head.size() - replaced;
    if (!InsertBlocks(m_fd, added))
        return false;
    m_size += added;
    // The .part stops being the server's file: its record goes. A crash before then leaves the
    // file longer than the size the record was for, which a later run never takes for whole (a
    // resume from past the server's end is refused, and the file fetched again).
    Forget();
    std::string_view rest = head;
    if (const int error = WriteAtStart(m_fd, rest); error != 0) {
        Remove();  // neither the server's file nor the tagged one: never to get the final name
        throw SaveError(error, m_partPath);
    }
    return true;
}

std::uint64_t PartFile::BlockBytes() const
{
    return download::BlockBytes(m_fd);
}

// Without MayReplace the final name is taken only while it is free, in one step where the file
// system can, so that a file another run or program put there meanwhile is never lost.
void PartFile::GiveFinalName()
{
    const int error = m_folder->Rename(m_partPath.filename(), m_finalPath.filename(), m_mayReplace);
    if (error == EEXIST)
        throw NameUnusable(messages::Format(
            messages::Tr("%s appeared while the file was fetched; the file fetched stays as %s"),
            text::Utf8OfPath(m_finalPath.filename()).c_str(), text::Utf8OfPath(m_partPath.filename()).c_str()));
    if (error != 0)
        throw SaveError(error, m_finalPath);
}

void PartFile::Remove()
{
    m_unwritten.clear();
    m_size = 0;
    m_promise.Hold(m_fileSystem, 0);
    RemoveAttribute(m_fd, m_partPath, kRecordAttribute);
    // Let go first: Windows keeps the name of a file that is open until it is closed.
    if (m_fd >= 0)
        ::close(m_fd);
    m_fd = -1;
    m_folder->Remove(m_partPath.filename());
}

std::optional<std::string> PartFile::Recorded() const
{
    return ReadAttribute(m_fd, m_partPath, kRecordAttribute);
}

void PartFile::Remember(std::string_view record)
{
    // A record that is not kept costs a resume across runs, never a wrong file.
    KeepAttribute(m_fd, m_partPath, kRecordAttribute, record);
}

void PartFile::Forget()
{
    RemoveAttribute(m_fd, m_partPath, kRecordAttribute);
}

std::uint64_t PartFile::FreeBytes() const
{
    const auto free = download::FreeBytes(m_fd);
    if (!free)
        return UINT64_MAX;  // unknown: the writes themselves tell when the disk is full
    return *free - std::min(*free, m_promise.OthersHold(m_fileSystem));
}

std::optional<std::string> PartFile::PromiseRoom(
    std::uint64_t bytes, const std::function<std::optional<std::string>(std::uint64_t)>& refusal)
{
    const auto deciding = RoomPromise::Deciding();
    auto why = refusal(FreeBytes());
    m_promise.Hold(m_fileSystem, why ? 0 : bytes);
    return why;
}

void FlushFolder(const std::filesystem::path& folder)
{
    // Where it cannot, the renames stand; only their durability is left to the system.
    Folder(folder).Flush();
}

}  // namespace download
