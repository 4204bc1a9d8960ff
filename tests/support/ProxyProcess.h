#pragma once

#include <string>
#include <vector>

#ifndef _WIN32
#include <filesystem>

#include "tests/support/ChildProcess.h"
#endif

// The tests' proxy (tests/cli/proxies/loopback-proxy.py) of `kind` "http" or "socks5h", which
// passes whatever it is asked to the stand-in at 127.0.0.1:upstreamPort; stopped on destruction.
// On Linux it is the test's own child, logging to a file of the test's. A test under Wine cannot
// run the Linux program, nor read a Linux path: there the launcher that starts the stand-in
// (tests/windows/standin-launcher.py) starts it too, keeps its log and reads it back when asked.
class ProxyProcess {
public:
    ProxyProcess(const std::string& kind, int upstreamPort);
    ~ProxyProcess();
    ProxyProcess(const ProxyProcess&) = delete;
    ProxyProcess& operator=(const ProxyProcess&) = delete;

    // The loopback port it listens on.
    int Port() const { return m_port; }
    // What it has logged so far, a line for each request it passed on (as the script says).
    std::vector<std::string> Logged() const;

private:
#ifdef _WIN32
    int m_launcherPort = 0;
    int m_id = 0;
#else
    std::filesystem::path m_log;
    ChildProcess m_process;
#endif
    int m_port = 0;
};
