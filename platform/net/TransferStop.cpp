#include "platform/net/TransferStop.h"

#include <atomic>

namespace net {
namespace {

// Lock-free, so that a signal handler may set it.
std::atomic<bool> g_stopped = false;
static_assert(std::atomic<bool>::is_always_lock_free);

}  // namespace

void StopTransfers()
{
    g_stopped.store(true);
}

bool TransfersStopped()
{
    return g_stopped.load();
}

}  // namespace net
