#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>

#include "attempts/GivenUp.h"
#include "attempts/MaxAttempts.h"
#include "download/FileRequestListener.h"
#include "download/SizeLimits.h"

namespace download {

// Told how saving goes. Calls come from the threads that save, several at once.
class SaveObserver {
public:
    virtual ~SaveObserver() = default;
    // The file at `place` is `total` bytes long (none: the server did not say), `kept` of which
    // are on the disk already.
    virtual void FileLength(int /*place*/, std::optional<std::uint64_t> /*total*/, std::uint64_t /*kept*/) {}
    // `bytes` more reached the disk.
    virtual void Received(std::uint64_t /*bytes*/) {}
    // An attempt failed; attempt number `attempt` follows once the retry wait, if any, is over.
    virtual void Retrying(int /*place*/, int /*attempt*/) {}
    // The server asked for a pause (Retry-After): the next attempt comes after `wait`.
    virtual void Waiting(int /*place*/, std::chrono::seconds /*wait*/) {}
    // The file is on the disk under its final name, or will not be in this run.
    virtual void Ended(int /*place*/, bool /*saved*/) {}
};

struct SongFile {
    int place = 0;  // the song's place in the album, from 0
    std::string link;  // UTF-8
    std::filesystem::path path;  // the final name
    // The name used instead when the file system refuses `path`'s (PortableFileName); the same
    // as `path` when there is no other.
    std::filesystem::path portablePath;
    // The song's id (UTF-8), that a file's mark names (download/SongMark.h); empty: none known.
    std::string id{};
};

// New first bytes for a whole file (its tags): `bytes` take the place of its first `replaced`.
struct NewHead {
    std::string bytes;
    std::uint64_t replaced = 0;
};

// What SavePolicy::newHead makes of a whole file.
struct HeadChange {
    std::optional<NewHead> head;  // none: the file keeps its bytes
    std::string note;  // why it keeps them, for the user; empty when there is nothing to say
};

struct SavePolicy {
    int attempts = attempts::kMaxAttempts;
    // Asked before each new attempt: true gives the song up instead (its job is ending elsewhere).
    attempts::GivenUp givenUp;
    bool force = false;  // fetch a file again even when its final name is there
    // The pause before each new attempt; a server's Retry-After that asks for longer is granted
    // instead, up to kLongestRetryAfter.
    std::chrono::milliseconds retryWait{0};
    std::uint64_t maxFileBytes = kDefaultMaxFileBytes;
    std::uint64_t keepFree = kDiskReserveBytes;  // what no transfer may take from the disk
    FileRequestListener* requests = nullptr;  // told of every request and wait; none: nothing is measured
    // Runs on a fetched file that is whole and checked, readable at `whole`, before it has its
    // final name: the file gets that name with the head it gives, or as it is. A head that grows
    // the file by a multiple of `blockBytes` costs no copy of the file where the file system can
    // insert blocks (PartFile::FinishWithHead). Never runs for a file that is there already and
    // not fetched again.
    std::function<HeadChange(const std::filesystem::path& whole, std::uint64_t blockBytes)> newHead;
};

// The longest pause a server's Retry-After is granted; one that asks for more is an attempt that
// failed like any other.
inline constexpr std::chrono::seconds kLongestRetryAfter{600};

struct SaveResult {
    bool saved = false;
    bool fetched = false;  // false when the final name was there already and nothing was asked for
    std::string reason{};  // why it was not saved: the last attempt's failure
    std::filesystem::path path;  // the final name used: SongFile's path, or its portable one
    std::string note{};  // of a saved file that kept its bytes: why newHead gave it no head
};

// Saves one song's file: the bytes go to PATH.part, resumed from what it holds with a Range
// request (in a later run only while the server still has the same file: ResumeRecord), and only
// a file whose length is the announced one (when one was) and whose first bytes are audio is
// flushed and renamed to PATH. An answer that is a page, an error or a piece that does not fit is
// never kept. A file larger than the policy's limit, or than the room left on the disk, fails at
// once, without another attempt, and a song that fails before its first byte leaves no .part.
// Throws SaveError when the disk refuses the file or fills while it is written, net::Stopped
// once the run is stopped (net::StopEveryTransfer). The policy's newHead gives the whole
// file its tags before its final name (PartFile::FinishWithHead); a file without room for them is
// saved as it came, with a note. A name that is not a regular file's, or a .part another process
// holds, is a song not saved, with why (NameUnusable), before any request.
SaveResult SaveSong(const SongFile& song, const SavePolicy& policy, SaveObserver& observer);

}  // namespace download
