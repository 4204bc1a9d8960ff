#include "tests/support/StandinProcess.h"

#include <unistd.h>

#include "tests/support/RunningStandin.h"

StandinProcess::StandinProcess(const std::vector<std::string>& args)
    : m_process(StandinProgram(), args, {}, ErrorStream::Inherited)
{
}

StandinProcess::~StandinProcess()
{
    // Stopping comes before joining, because the thread leaves its loop only when read reports the
    // end of the output or an error. Without a call to FirstLine there is no thread to join.
    m_process.Stop();
    if (m_drain.joinable())
        m_drain.join();
}

std::string StandinProcess::FirstLine()
{
    std::string line = m_process.ReadOutLine();
    // Started after the line is read, so the two never compete for the same bytes.
    m_drain = std::thread([fd = m_process.Out()] {
        char buffer[4096];
        while (::read(fd, buffer, sizeof buffer) > 0) {
        }
    });
    return line;
}

int StandinProcess::Stop(int signal)
{
    return m_process.Stop(signal);
}
