/*
 * Turns SIGINT and SIGTERM into a stop of the transfers and sets SIGXFSZ to be ignored while a
 * guard lives; the constructor saves the former actions and the destructor puts them back.
 */
#include "cli/Interruption.h"

#include "platform/net/TransferStop.h"

namespace cli {
namespace {

extern "C" void OnStopSignal(int)
{
    net::StopEveryTransfer();
}

}  // namespace

InterruptionGuard::InterruptionGuard()
{
    struct sigaction stop {};
    // An empty mask: while the handler runs, no signal but its own is held back.
    stop.sa_handler = OnStopSignal;
    sigemptyset(&stop.sa_mask);
    sigaction(SIGINT, &stop, &m_interrupt);
    sigaction(SIGTERM, &stop, &m_terminate);
    struct sigaction ignore {};
    ignore.sa_handler = SIG_IGN;
    sigemptyset(&ignore.sa_mask);
    sigaction(SIGXFSZ, &ignore, &m_fileSize);
}

InterruptionGuard::~InterruptionGuard()
{
    sigaction(SIGINT, &m_interrupt, nullptr);
    sigaction(SIGTERM, &m_terminate, nullptr);
    sigaction(SIGXFSZ, &m_fileSize, nullptr);
}

}  // namespace cli
