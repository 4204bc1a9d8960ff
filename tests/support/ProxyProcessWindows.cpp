/*
 * Has the launcher start and stop the proxy and hand over its log, so this side keeps just two
 * ports and the id that names the proxy in later requests.
 */
#include "tests/support/ProxyProcess.h"

#include <csignal>

#include "tests/support/StandinLauncher.h"

ProxyProcess::ProxyProcess(const std::string& kind, int upstreamPort) : m_launcherPort(StandinLauncherPort())
{
    const nlohmann::json started =
        AskStandinLauncher(m_launcherPort, "start-proxy", {{"args", {kind, std::to_string(upstreamPort)}}});
    m_id = started.at("id").get<int>();
    // The line holds the port as text; std::stoi throws when it does not start with a number.
    m_port = std::stoi(started.at("line").get<std::string>());
}

ProxyProcess::~ProxyProcess()
{
    AskStandinLauncher(m_launcherPort, "stop", {{"id", m_id}, {"signal", SIGTERM}});
}

std::vector<std::string> ProxyProcess::Logged() const
{
    return AskStandinLauncher(m_launcherPort, "proxy-log", {{"id", m_id}}).at("lines").get<std::vector<std::string>>();
}
