#include "tests/support/StandinProcess.h"

#include <nlohmann/json.hpp>

#include <cstdlib>
#include <stdexcept>

#include "tests/support/HttpExchange.h"

namespace {

// The launcher's port, which tests/windows/wine-with-standin.sh gives every test program it runs.
int LauncherPort()
{
    const char* launcher = std::getenv("SORVANE_STANDIN_LAUNCHER");
    if (launcher == nullptr || *launcher == '\0')
        throw std::runtime_error(
            "SORVANE_STANDIN_LAUNCHER is not set: a test under Wine gets its stand-in from the launcher "
            "that tests/windows/wine-with-standin.sh runs");
    return std::stoi(launcher);
}

nlohmann::json Ask(int port, const std::string& what, const nlohmann::json& request)
{
    const std::string body = request.dump();
    const HttpAnswer answer =
        ParseHttpAnswer(ExchangeRaw(port, "POST /" + what + " HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: close\r\n"
                                          "Content-Type: application/json\r\nContent-Length: " +
                                              std::to_string(body.size()) + "\r\n\r\n" + body));
    if (answer.status != 200)
        throw std::runtime_error("the stand-in launcher refused /" + what + ": " + answer.body);
    return nlohmann::json::parse(answer.body);
}

}  // namespace

StandinProcess::StandinProcess(const std::vector<std::string>& args) : m_launcherPort(LauncherPort())
{
    const nlohmann::json started = Ask(m_launcherPort, "start", {{"args", args}});
    m_id = started.at("id").get<int>();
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
    return Ask(m_launcherPort, "stop", {{"id", m_id}, {"signal", signal}}).at("status").get<int>();
}
