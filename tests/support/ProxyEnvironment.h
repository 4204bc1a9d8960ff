#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "tests/support/LoopbackSocket.h"

// Points every proxy variable libcurl reads at `proxy`, exempting the hosts in `noProxy`, while
// the guard lives; restores the variables afterwards. Tests use it so that no request of theirs
// can leave the machine, whatever the environment they run in.
class ProxyEnvironment {
public:
    ProxyEnvironment(const std::string& proxy, const std::string& noProxy);
    ~ProxyEnvironment();
    ProxyEnvironment(const ProxyEnvironment&) = delete;
    ProxyEnvironment& operator=(const ProxyEnvironment&) = delete;

private:
    void Set(const char* name, const std::string& value);

    std::vector<std::pair<std::string, std::optional<std::string>>> m_saved;
};

// "http://127.0.0.1:PORT": the loopback server at `port` as a proxy.
std::string LoopbackProxy(int port);

// The one proxy variable a program run by a test gets, "http_proxy=PROXY": the programs read no
// other, and the tests leave every other out of their environment.
std::string ProxyVariable(const std::string& proxy);

// Every proxy variable aimed at a port on 127.0.0.1 that refuses connections, 127.0.0.1 exempted:
// requests to a test's own servers go straight to them, anything else is refused on the machine.
class ClosedProxy {
public:
    // "127.0.0.1:PORT" of the closed port, for an address that is to be refused.
    std::string Authority() const;

private:
    LoopbackSocket m_closed = BindLoopback();
    ProxyEnvironment m_proxies{LoopbackProxy(m_closed.port), "127.0.0.1"};
};
