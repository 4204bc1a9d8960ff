#include "tests/support/StandinProcess.h"

#include <csignal>

#include "tests/support/StandinLauncher.h"

StandinProcess::StandinProcess(const std::vector<std::string>& args) : m_launcherPort(StandinLauncherPort())
{
    const nlohmann::json started = AskStandinLauncher(m_launcherPort, "start", {{"args", args}});
    m_id = started.at("id").get<int>();
    // The answer to "start" already carries the line, so FirstLine returns this copy without
    // asking again.
    m_firstLine = started.at("line").get<std::string>();
}

StandinProcess::~StandinProcess()
{
    Stop(SIGTERM);
}

std::string StandinProcess::FirstLine()
{
    return m_firstLine;
}

int StandinProcess::Stop(int signal)
{
    return AskStandinLauncher(m_launcherPort, "stop", {{"id", m_id}, {"signal", signal}}).at("status").get<int>();
}
