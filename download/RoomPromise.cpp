/*
 * Keeps one sum of promised bytes per file system beside the share each object remembers, and
 * changes both under g_heldLock, so that taking an object's own share out of the sum leaves what
 * the others hold.
 */
#include "download/RoomPromise.h"

#include <algorithm>
#include <map>

namespace download {
namespace {

std::mutex g_heldLock;

// By file system: what all the promises there hold. Guarded by g_heldLock.
std::map<std::uint64_t, std::uint64_t>& Held()
{
    static std::map<std::uint64_t, std::uint64_t> held;
    return held;
}

}  // namespace

RoomPromise::~RoomPromise()
{
    Hold(m_fileSystem, 0);
}

std::uint64_t RoomPromise::OthersHold(std::uint64_t fileSystem) const
{
    const std::lock_guard lock(g_heldLock);
    const auto found = Held().find(fileSystem);
    const std::uint64_t all = found == Held().end() ? 0 : found->second;
    return fileSystem == m_fileSystem ? all - m_bytes : all;
}

void RoomPromise::Hold(std::uint64_t fileSystem, std::uint64_t bytes)
{
    const std::lock_guard lock(g_heldLock);
    if (m_bytes > 0)
        Held()[m_fileSystem] -= m_bytes;
    m_fileSystem = fileSystem;
    m_bytes = bytes;
    if (m_bytes > 0)
        Held()[m_fileSystem] += m_bytes;
}

void RoomPromise::Written(std::uint64_t bytes)
{
    const std::lock_guard lock(g_heldLock);
    // Writing more than was promised only uses the promise up; without the cap the unsigned sum
    // would wrap.
    bytes = std::min(bytes, m_bytes);
    if (bytes == 0)
        return;
    m_bytes -= bytes;
    Held()[m_fileSystem] -= bytes;
}

std::unique_lock<std::mutex> RoomPromise::Deciding()
{
    // A mutex apart from g_heldLock, which Hold takes itself: with one mutex for both, a promise
    // made while deciding would deadlock.
    static std::mutex deciding;
    return std::unique_lock(deciding);
}

}  // namespace download
