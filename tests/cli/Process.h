#pragma once

#include <sys/types.h>

#include <string>
#include <vector>

#include "tests/support/FileDescriptor.h"

namespace clitest {

// How a program ended and what it wrote.
struct Finished {
    int status = -1;  // the exit status, or 128 + the signal that ended it
    long peakResidentKiB = 0;  // the most memory it held at once
    std::string out;
    std::string err;
};

// Where a program's standard error goes: the test's own, a pipe, or a terminal (a pseudo-terminal
// whose output the test reads, with its "\n" written as "\r\n").
enum class ErrorStream { Inherited, Pipe, Terminal };

// A program started with exactly the environment `env` (nothing inherited, so no proxy setting of
// the machine's can reach it), standard input from /dev/null and standard output on a pipe.
class Process {
public:
    Process(const std::string& program, const std::vector<std::string>& args, const std::vector<std::string>& env,
            ErrorStream errorStream);
    ~Process();  // ends a process that still runs with SIGTERM
    Process(const Process&) = delete;
    Process& operator=(const Process&) = delete;

    int Out() const { return m_out.Get(); }
    // Reads both pipes to their ends, then waits for the exit.
    Finished Finish();
    // SIGTERM, then waits; returns the status.
    int Stop();

private:
    int Wait();

    pid_t m_pid = -1;
    long m_peakResidentKiB = 0;
    nettest::FileDescriptor m_out;
    nettest::FileDescriptor m_err;
};

// Runs the program to its end.
Finished Run(const std::string& program, const std::vector<std::string>& args, const std::vector<std::string>& env,
             ErrorStream errorStream = ErrorStream::Pipe);

}  // namespace clitest
