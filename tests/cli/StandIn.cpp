#include "tests/cli/StandIn.h"

#include <httplib.h>
#include <unistd.h>

#include <regex>
#include <stdexcept>

namespace clitest {

namespace {

constexpr std::string_view kListening = "listening on http://127.0.0.1:";

std::string FirstLine(int fd)
{
    std::string line;
    char c = 0;
    // One byte at a time, so that nothing after the newline is taken. If the output ends early,
    // the partial line is returned and PortIn rejects it.
    while (::read(fd, &c, 1) == 1 && c != '\n')
        line.push_back(c);
    return line;
}

int PortIn(const std::string& line)
{
    if (!line.starts_with(kListening))
        throw std::runtime_error("sorvane-standin did not start: \"" + line + "\"");
    return std::stoi(line.substr(kListening.size()));
}

}  // namespace

// m_process must be declared before m_port, whose value is read from the running child's output.
StandIn::StandIn()
    : m_process(SORVANE_STANDIN_PATH, {"--port", "0"}, {}, ErrorStream::Inherited),
      m_port(PortIn(FirstLine(m_process.Out())))
{
    m_drain = std::thread([fd = m_process.Out()] {
        char buffer[4096];
        while (::read(fd, buffer, sizeof buffer) > 0) {
        }
    });
}

StandIn::~StandIn()
{
    // Stopping comes first: the drain thread leaves its loop only when the pipe ends, so joining
    // before that would hang.
    m_process.Stop();
    m_drain.join();
}

std::string StandIn::Address() const
{
    return "http://127.0.0.1:" + std::to_string(m_port);
}

std::map<std::string, int> StandIn::RequestCounts() const
{
    httplib::Client client("127.0.0.1", m_port);
    const auto answer = client.Get("/__stats");
    if (!answer || answer->status != 200)
        throw std::runtime_error("GET /__stats failed");
    // {"address": count, ...}
    static const std::regex kEntry(R"re("([^"]*)": ([0-9]+))re");
    std::map<std::string, int> counts;
    for (std::sregex_iterator it(answer->body.begin(), answer->body.end(), kEntry), end; it != end; ++it)
        counts[(*it)[1]] = std::stoi((*it)[2]);
    return counts;
}

void StandIn::ResetCounts() const
{
    httplib::Client client("127.0.0.1", m_port);
    const auto answer = client.Get("/__stats?reset=1");
    if (!answer || answer->status != 200)
        throw std::runtime_error("GET /__stats?reset=1 failed");
}

}  // namespace clitest
