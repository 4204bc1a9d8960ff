#pragma once

#include <map>
#include <string>
#include <vector>

#include "tests/support/ChildProcess.h"
#include "tests/support/StandinProcess.h"

// The build's sorvane-standin executable.
std::string StandinProgram();

// How often a stand-in was asked for each address ("/music/album?id=..."), read from its
// /__stats document, whose other keys are not addresses.
std::map<std::string, int> RequestCountsIn(const std::string& stats);

// The same, from the stand-in listening on 127.0.0.1:port.
std::map<std::string, int> StandinRequestCounts(int port);

// The real sorvane-standin, started with "--port 0" and `args`, on the free loopback port it
// names in its first line ("listening on http://127.0.0.1:PORT"); stopped on destruction.
// Throws when it does not start.
class RunningStandin {
public:
    explicit RunningStandin(const std::vector<std::string>& args = {});
    ~RunningStandin();
    RunningStandin(const RunningStandin&) = delete;
    RunningStandin& operator=(const RunningStandin&) = delete;

    int Port() const { return m_port; }
    // "http://127.0.0.1:PORT", for http_proxy.
    std::string ProxyAddress() const;
    std::map<std::string, int> RequestCounts() const { return StandinRequestCounts(m_port); }
    // The connections others made to it since the start or the last reset; the one this asks on
    // is not counted.
    int ConnectionsAccepted() const;
    // Starts every count from 0 again, so that the songs that answer on their Nth request ask again.
    void ResetCounts() const;
    // Sends `signal` and gives the exit status as Finished::status has it.
    int Stop(int signal = SIGTERM);

private:
    StandinProcess m_process;
    int m_port = 0;
};
