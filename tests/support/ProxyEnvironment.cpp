/*
 * Saves each proxy variable before overwriting it and puts the saved values back, in reverse, on
 * destruction. The environment belongs to the whole process, so overlapping guards must end in the
 * opposite order to their creation.
 */
#include "tests/support/ProxyEnvironment.h"

#include <cstdlib>

#include "tests/support/ProcessVariable.h"

ProxyEnvironment::ProxyEnvironment(const std::string& proxy, const std::string& noProxy)
{
    for (const char* name :
         {"http_proxy", "HTTP_PROXY", "https_proxy", "HTTPS_PROXY", "ftp_proxy", "FTP_PROXY", "all_proxy", "ALL_PROXY"})
        Set(name, proxy);
    for (const char* name : {"no_proxy", "NO_PROXY"})
        Set(name, noProxy);
}

ProxyEnvironment::~ProxyEnvironment()
{
    // Last set, first restored, so that a variable set twice gets its first saved value back.
    for (auto saved = m_saved.rbegin(); saved != m_saved.rend(); ++saved) {
        const auto& [name, value] = *saved;
        if (value)
            SetProcessVariable(name, *value);
        else
            UnsetProcessVariable(name);
    }
}

void ProxyEnvironment::Set(const char* name, const std::string& value)
{
    const char* previous = std::getenv(name);
    // The value is copied before the change, which may invalidate getenv's pointer. An unset
    // variable is saved as nullopt, apart from an empty one, so that it is removed again. Where
    // names ignore case, as on Windows, "HTTP_PROXY" saves the value just set for "http_proxy".
    m_saved.emplace_back(name, previous ? std::optional<std::string>(previous) : std::nullopt);
    SetProcessVariable(name, value);
}

std::string LoopbackProxy(int port)
{
    return "http://127.0.0.1:" + std::to_string(port);
}

std::string ProxyVariable(const std::string& proxy)
{
    return "http_proxy=" + proxy;
}

std::string ClosedProxy::Authority() const
{
    return "127.0.0.1:" + std::to_string(m_closed.port);
}
