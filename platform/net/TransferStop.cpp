#include "platform/net/TransferStop.h"

#include <algorithm>
#include <atomic>
#include <thread>

namespace net {
namespace {

// Lock-free, so that a signal handler may set it.
std::atomic<bool> g_stopped = false;
static_assert(std::atomic<bool>::is_always_lock_free);

// A signal handler may do no more than set the flag, so waits look at it this often.
constexpr auto kStopLook = std::chrono::milliseconds(50);

}  // namespace

void StopEveryTransfer()
{
    g_stopped.store(true);
}

bool EveryTransferStopped()
{
    return g_stopped.load();
}

void ThrowIfStopped()
{
    if (EveryTransferStopped())
        throw Stopped();
}

bool WaitUnlessStopped(std::chrono::milliseconds duration)
{
    const auto end = std::chrono::steady_clock::now() + duration;
    while (!EveryTransferStopped()) {
        const auto now = std::chrono::steady_clock::now();
        if (now >= end)
            return true;
        std::this_thread::sleep_for(std::min<std::chrono::steady_clock::duration>(end - now, kStopLook));
    }
    return false;
}

}  // namespace net
