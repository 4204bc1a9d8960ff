#pragma once

#include <string>
#include <vector>

#ifndef _WIN32
#include <thread>

#include "tests/support/ChildProcess.h"
#endif

// The build's sorvane-standin run with `args`, as RunningStandin starts it, and stopped on
// destruction. On Linux it is the test's own child. A test under Wine cannot run the Linux program
// itself: there the launcher that tests/windows/wine-with-standin.sh runs beside Wine starts and
// stops it when asked over loopback (tests/windows/standin-launcher.py).
class StandinProcess {
public:
    explicit StandinProcess(const std::vector<std::string>& args);
    ~StandinProcess();
    StandinProcess(const StandinProcess&) = delete;
    StandinProcess& operator=(const StandinProcess&) = delete;

    // The first line it wrote; what follows is read and dropped, so that it never blocks writing.
    // Asked once.
    std::string FirstLine();
    // Sends `signal` and gives the exit status as Finished::status has it.
    int Stop(int signal);

private:
#ifdef _WIN32
    int m_launcherPort = 0;
    int m_id = 0;
    std::string m_firstLine;
#else
    ChildProcess m_process;
    std::thread m_drain;
#endif
};
