/*
 * Runs the proxy script as a child process, takes the port from the first line it prints and reads
 * its log back from a file that belongs to this test process.
 */
#include "tests/support/ProxyProcess.h"

#include <fstream>

#include "tests/support/TempPath.h"

// Each initializer uses the member before it, so the class must declare the log, the process and
// the port in that order.
ProxyProcess::ProxyProcess(const std::string& kind, int upstreamPort)
    : m_log(ProcessTempPath("test-proxy-" + kind, ".log")),
      m_process("/usr/bin/python3",
                {SORVANE_TESTS_DIR "/cli/proxies/loopback-proxy.py", kind, std::to_string(upstreamPort), m_log.string()},
                {"PATH=/usr/bin:/bin"}, ErrorStream::Inherited),
      m_port(std::stoi(m_process.ReadOutLine()))
{
}

ProxyProcess::~ProxyProcess()
{
    // The script may write to its log while it runs, so it is stopped before the file goes.
    m_process.Stop();
    std::filesystem::remove(m_log);
}

std::vector<std::string> ProxyProcess::Logged() const
{
    std::ifstream log(m_log);
    std::vector<std::string> lines;
    for (std::string line; std::getline(log, line);)
        lines.push_back(line);
    return lines;
}
