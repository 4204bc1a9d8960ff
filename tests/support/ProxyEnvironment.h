#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>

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
