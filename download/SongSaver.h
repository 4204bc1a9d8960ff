#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <stdexcept>
#include <string>

namespace download {

// Told how saving goes. Calls come from the threads that save, several at once.
class SaveObserver {
public:
    virtual ~SaveObserver() = default;
    // The file at `place` is `total` bytes long, `kept` of which are on the disk already.
    virtual void FileLength(int /*place*/, std::uint64_t /*total*/, std::uint64_t /*kept*/) {}
    // `bytes` more reached the disk.
    virtual void Received(std::uint64_t /*bytes*/) {}
    // An attempt failed; attempt number `attempt` follows once the retry wait, if any, is over.
    virtual void Retrying(int /*place*/, int /*attempt*/) {}
    // The file is on the disk under its final name, or will not be in this run.
    virtual void Ended(int /*place*/, bool /*saved*/) {}
};

// The program was interrupted: transfers stopped, every .part file stays for the next run.
class Interrupted : public std::runtime_error {
public:
    Interrupted() : std::runtime_error("interrupted") {}
};

struct SongFile {
    int place = 0;  // the song's place in the album, from 0
    std::string link;  // UTF-8
    std::filesystem::path path;  // the final name
};

struct SavePolicy {
    int attempts = 1;
    // Runs before attempt number `attempt` (2 .. attempts); false gives the song up instead.
    std::function<bool(int attempt)> beforeRetry;
    bool force = false;  // fetch a file again even when its final name is there
};

struct SaveResult {
    bool saved = false;
    bool fetched = false;  // false when the final name was there already and nothing was asked for
    std::string reason;  // why it was not saved: the last attempt's failure
};

// Saves one song's file: the bytes go to PATH.part, resumed from what it holds with a Range
// request, and only a file whose length is the announced one and whose first bytes are audio is
// flushed and renamed to PATH. An answer that is a page, an error or a piece that does not fit is
// never kept. Throws SaveError when the disk refuses the file, Interrupted once the program is.
SaveResult SaveSong(const SongFile& song, const SavePolicy& policy, SaveObserver& observer);

// Stops every transfer within about a second, from any thread or a signal handler: SaveSong then
// throws Interrupted.
void InterruptSaving();
// Whether InterruptSaving was called.
bool SavingInterrupted();

}  // namespace download
