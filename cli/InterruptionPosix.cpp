/*
 * Sets the three signals' actions on construction and puts the former ones back on destruction;
 * they are kept in Before, behind a pointer, so that the header needs no <csignal>.
 */
#include "cli/Interruption.h"

#include <csignal>

#include "platform/net/TransferStop.h"

namespace cli {
namespace {

extern "C" void OnStopSignal(int)
{
    net::StopEveryTransfer();
}

}  // namespace

struct InterruptionGuard::Before {
    struct sigaction interrupt {};
    struct sigaction terminate {};
    struct sigaction fileSize {};
};

InterruptionGuard::InterruptionGuard() : m_before(std::make_unique<Before>())
{
    // The braces leave sa_flags zero, without SA_RESTART: a blocking call that the signal
    // interrupts may end with EINTR instead of going on.
    struct sigaction stop {};
    stop.sa_handler = OnStopSignal;
    sigemptyset(&stop.sa_mask);
    sigaction(SIGINT, &stop, &m_before->interrupt);
    sigaction(SIGTERM, &stop, &m_before->terminate);
    struct sigaction ignore {};
    ignore.sa_handler = SIG_IGN;
    sigemptyset(&ignore.sa_mask);
    sigaction(SIGXFSZ, &ignore, &m_before->fileSize);
}

InterruptionGuard::~InterruptionGuard()
{
    sigaction(SIGINT, &m_before->interrupt, nullptr);
    sigaction(SIGTERM, &m_before->terminate, nullptr);
    sigaction(SIGXFSZ, &m_before->fileSize, nullptr);
}

}  // namespace cli
