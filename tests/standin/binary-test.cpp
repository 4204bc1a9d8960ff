#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <regex>
#include <vector>

#include "tests/standin/HttpExchange.h"
#include "tests/standin/PageCuts.h"
#include "tests/support/CaseName.h"

namespace {

// The sorvane-standin executable run with `arguments`, its standard output on a pipe. Killed
// on destruction if it is still running.
class StandinProcess {
public:
    explicit StandinProcess(std::vector<std::string> arguments)
    {
        int pipeEnds[2];
        if (pipe(pipeEnds) != 0)
            throw std::runtime_error("pipe failed");
        arguments.insert(arguments.begin(), SORVANE_STANDIN_EXECUTABLE);
        m_pid = fork();
        if (m_pid == 0) {
            dup2(pipeEnds[1], STDOUT_FILENO);
            close(pipeEnds[0]);
            close(pipeEnds[1]);
            std::vector<char*> argv;
            for (std::string& argument : arguments)
                argv.push_back(argument.data());
            argv.push_back(nullptr);
            execv(argv[0], argv.data());
            _exit(127);
        }
        close(pipeEnds[1]);
        m_output = pipeEnds[0];
    }
    ~StandinProcess()
    {
        if (m_pid > 0 && !m_reaped) {
            kill(m_pid, SIGKILL);
            waitpid(m_pid, nullptr, 0);
        }
        close(m_output);
    }
    StandinProcess(const StandinProcess&) = delete;
    StandinProcess& operator=(const StandinProcess&) = delete;

    // Blocks until a whole line or the end of the output.
    std::string ReadLine() const
    {
        std::string line;
        char c = 0;
        while (read(m_output, &c, 1) == 1 && c != '\n')
            line += c;
        return line;
    }

    // Sends `signal` (none when 0) and gives the wait status once the process has ended.
    int EndWith(int signal)
    {
        if (signal != 0)
            kill(m_pid, signal);
        int status = 0;
        waitpid(m_pid, &status, 0);
        m_reaped = true;
        return status;
    }

private:
    pid_t m_pid = -1;
    int m_output = -1;
    bool m_reaped = false;
};

int PortOf(const std::string& firstLine)
{
    std::smatch match;
    const std::regex listening("listening on http://127\\.0\\.0\\.1:([0-9]+)");
    return std::regex_match(firstLine, match, listening) ? std::stoi(match[1]) : -1;
}

struct StopSignalCase {
    const char* name;
    int signal;
};

class StopSignalTest : public testing::TestWithParam<StopSignalCase> {};

TEST_P(StopSignalTest, ServesTheShippedCatalogueUntilTheSignalThenExitsZero)
{
    StandinProcess standin({});
    const int port = PortOf(standin.ReadLine());
    ASSERT_GT(port, 0);
    const auto album = standintest::Get(port, "http://www.google.cn/music/album?id=B65d782a644a84a7e");
    EXPECT_EQ(standintest::SongBlockIds(album.body).size(), 11u);

    const int status = standin.EndWith(GetParam().signal);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
}

INSTANTIATE_TEST_SUITE_P(Signals, StopSignalTest,
                         testing::Values(StopSignalCase{"Terminate", SIGTERM}, StopSignalCase{"Interrupt", SIGINT}),
                         CaseName());

struct RefusedStartCase {
    const char* name;
    std::vector<std::string> arguments;
    int exitStatus;
};

class RefusedStartTest : public testing::TestWithParam<RefusedStartCase> {};

TEST_P(RefusedStartTest, ExitsWithoutListening)
{
    StandinProcess standin(GetParam().arguments);
    EXPECT_EQ(standin.ReadLine(), "");
    const int status = standin.EndWith(0);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), GetParam().exitStatus);
}

INSTANTIATE_TEST_SUITE_P(Arguments, RefusedStartTest,
                         testing::Values(RefusedStartCase{"PortWithoutValue", {"--port"}, 2},
                                         RefusedStartCase{"PortNotANumber", {"--port", "eighty"}, 2},
                                         RefusedStartCase{"PortOutOfRange", {"--port", "65536"}, 2},
                                         RefusedStartCase{"UnknownOption", {"--host", "0.0.0.0"}, 2},
                                         RefusedStartCase{
                                             "MissingCatalogue", {"--catalogue", "/nonexistent/catalogue.txt"}, 1}),
                         CaseName());

}  // namespace
