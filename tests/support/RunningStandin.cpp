#include "tests/support/RunningStandin.h"

#include <nlohmann/json.hpp>

#include <stdexcept>
#include <string_view>

#include "tests/support/HttpExchange.h"
#include "tests/support/ProxyEnvironment.h"

namespace {

constexpr std::string_view kListening = "listening on http://127.0.0.1:";

int PortIn(const std::string& line)
{
    if (!line.starts_with(kListening))
        throw std::runtime_error("sorvane-standin did not start: \"" + line + "\"");
    return std::stoi(line.substr(kListening.size()));
}

std::vector<std::string> OnAnyFreePort(const std::vector<std::string>& args)
{
    std::vector<std::string> all{"--port", "0"};
    all.insert(all.end(), args.begin(), args.end());
    return all;
}

}  // namespace

std::string StandinProgram()
{
    return SORVANE_STANDIN_PROGRAM;
}

std::map<std::string, int> RequestCountsIn(const std::string& stats)
{
    const nlohmann::json document = nlohmann::json::parse(stats);
    std::map<std::string, int> counts;
    for (const auto& [key, value] : document.items()) {
        // Other keys, "connections" among them, are skipped before their value is read, so those
        // need not be integers.
        if (key.starts_with('/'))
            counts[key] = value.get<int>();
    }
    return counts;
}

std::map<std::string, int> StandinRequestCounts(int port)
{
    const HttpAnswer answer = HttpGet(port, "/__stats");
    if (answer.status != 200)
        throw std::runtime_error("GET /__stats failed");
    return RequestCountsIn(answer.body);
}

int RunningStandin::ConnectionsAccepted() const
{
    const HttpAnswer answer = HttpGet(m_port, "/__stats");
    if (answer.status != 200)
        throw std::runtime_error("GET /__stats failed");
    // The request for the statistics is itself counted as a connection: a reported 4 means 3 from
    // others.
    return nlohmann::json::parse(answer.body).at("connections").get<int>() - 1;
}

void RunningStandin::ResetCounts() const
{
    if (HttpGet(m_port, "/__stats?reset=1").status != 200)
        throw std::runtime_error("GET /__stats?reset=1 failed");
}

// The port comes from the process's output, so m_process has to be declared before m_port.
RunningStandin::RunningStandin(const std::vector<std::string>& args)
    : m_process(OnAnyFreePort(args)), m_port(PortIn(m_process.FirstLine()))
{
}

RunningStandin::~RunningStandin() = default;

std::string RunningStandin::ProxyAddress() const
{
    return LoopbackProxy(m_port);
}

int RunningStandin::Stop(int signal)
{
    return m_process.Stop(signal);
}
