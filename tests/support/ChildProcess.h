#pragma once

#include <signal.h>
#include <sys/types.h>

#include <string>
#include <vector>

#include "tests/support/FileDescriptor.h"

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

// Whether ErrorStream::Terminal can be had, and why not: Windows has no pseudo-terminal, and a
// console is no stream whose output a test could read.
#ifdef _WIN32
inline constexpr bool kTerminalsAvailable = false;
#else
inline constexpr bool kTerminalsAvailable = true;
#endif
inline constexpr const char* kNoTerminalReason = "Windows has no pseudo-terminal for a program's standard error";

// Whether Stop(SIGTERM) reaches the program as a signal it can end on in its own way: on Windows it
// is TerminateProcess, which ends a program at once.
#ifdef _WIN32
inline constexpr bool kTerminationHeard = false;
#else
inline constexpr bool kTerminationHeard = true;
#endif
inline constexpr const char* kTerminationUnheardReason =
    "Windows hears no SIGTERM: the test's stop is TerminateProcess, which ends a program at once";

// A program started with exactly the environment `env` (nothing inherited, so no proxy setting of
// the machine's can reach it), standard input from /dev/null and standard output on a pipe.
class ChildProcess {
public:
    ChildProcess(const std::string& program, const std::vector<std::string>& args, const std::vector<std::string>& env,
                 ErrorStream errorStream);
    ~ChildProcess();  // ends a process that still runs with SIGTERM
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    int Out() const { return m_out.Get(); }
    // Reads standard output up to the next "\n" (not included) or its end.
    std::string ReadOutLine();
    // False once the program has ended, whether waited for or not.
    bool IsRunning();
    // Reads both pipes to their ends, then waits for the exit.
    Finished Finish();
    // Sends `signal` unless the program has been waited for, then waits; returns the status as
    // Finished::status has it.
    int Stop(int signal = SIGTERM);

private:
    int Wait();

#ifdef _WIN32
    void* m_process = nullptr;  // its handle; null once waited for
#else
    pid_t m_pid = -1;  // -1 once waited for
#endif
    int m_status = -1;
    long m_peakResidentKiB = 0;
    FileDescriptor m_out;
    FileDescriptor m_err;
};

// Runs the program to its end.
Finished RunProgram(const std::string& program, const std::vector<std::string>& args,
                    const std::vector<std::string>& env, ErrorStream errorStream = ErrorStream::Pipe);
