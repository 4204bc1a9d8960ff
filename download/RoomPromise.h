#pragma once

#include <cstdint>
#include <mutex>

namespace download {

// Room on a file system promised to one file of this process and not yet written there. Files
// saved at once would each find the same free room and all run out of it halfway: every room
// check counts what the others were promised as taken.
class RoomPromise {
public:
    RoomPromise() = default;
    ~RoomPromise();  // what is left goes back
    RoomPromise(const RoomPromise&) = delete;
    RoomPromise& operator=(const RoomPromise&) = delete;

    // What the promises of other files hold on `fileSystem`.
    std::uint64_t OthersHold(std::uint64_t fileSystem) const;
    // Holds `bytes` on `fileSystem` from now on, in place of what it held.
    void Hold(std::uint64_t fileSystem, std::uint64_t bytes);
    // `bytes` of what it holds are written: the free room tells them from now on.
    void Written(std::uint64_t bytes);
    // Held while a room check and the promise it ends in are made, so that no other check comes
    // between the two.
    static std::unique_lock<std::mutex> Deciding();

private:
    std::uint64_t m_fileSystem = 0;
    std::uint64_t m_bytes = 0;
};

}  // namespace download
