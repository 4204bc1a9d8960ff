#pragma once

#include <map>
#include <string>
#include <thread>

#include "tests/cli/Process.h"

namespace clitest {

// The real sorvane-standin on a free loopback port, from construction to destruction.
class StandIn {
public:
    StandIn();
    ~StandIn();
    StandIn(const StandIn&) = delete;
    StandIn& operator=(const StandIn&) = delete;

    // "http://127.0.0.1:PORT", for http_proxy.
    std::string Address() const;
    // How often each address ("/music/album?id=...") was asked for.
    std::map<std::string, int> RequestCounts() const;
    // Starts every count from 0 again, so that the songs that answer on their Nth request ask again.
    void ResetCounts() const;

private:
    Process m_process;
    int m_port = 0;
    std::thread m_drain;  // reads the rest of its output, so that it never blocks writing
};

}  // namespace clitest
