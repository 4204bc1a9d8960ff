#include "cli/Interruption.h"

#include <windows.h>

#include "platform/net/TransferStop.h"

namespace cli {
namespace {

// Windows calls it on a thread of its own. The console's other events (its window closed, the
// user logging off) end the program as they would without the guard.
BOOL WINAPI OnConsoleControl(DWORD event)
{
    if (event != CTRL_C_EVENT && event != CTRL_BREAK_EVENT)
        return FALSE;
    net::StopEveryTransfer();
    return TRUE;
}

}  // namespace

// Nothing to keep: the handler is taken off the console's list again.
struct InterruptionGuard::Before {};

InterruptionGuard::InterruptionGuard() : m_before(std::make_unique<Before>())
{
    ::SetConsoleCtrlHandler(OnConsoleControl, TRUE);
}

InterruptionGuard::~InterruptionGuard()
{
    ::SetConsoleCtrlHandler(OnConsoleControl, FALSE);
}

}  // namespace cli
