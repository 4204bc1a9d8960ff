#include "cli/Interruption.h"

#include "download/SongSaver.h"

namespace cli {
namespace {

extern "C" void StopSaving(int)
{
    download::InterruptSaving();
}

}  // namespace

InterruptionGuard::InterruptionGuard()
{
    struct sigaction stop {};
    stop.sa_handler = StopSaving;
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
