/*
 * Starts a program with posix_spawn, collects its output and turns its end into one status number.
 * The constructor wires the child's streams and keeps the reading ends, which ReadOutLine() and
 * Finish() then consume. The process id doubles as the state: while it is positive the child has
 * not been reaped and may be signalled, and reaping it, in Wait() or IsRunning(), sets it to -1
 * and stores the status for later calls.
 */
#include "tests/support/ChildProcess.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <system_error>

namespace {

// Both ends close on exec; the child gets the write end through dup2.
std::pair<FileDescriptor, FileDescriptor> MakePipe()
{
    int ends[2];
    if (::pipe2(ends, O_CLOEXEC) != 0)
        throw std::system_error(errno, std::generic_category(), "pipe2");
    return {FileDescriptor(ends[0]), FileDescriptor(ends[1])};
}

// The reading side first, like a pipe: the controlling side, then the terminal the program writes to.
std::pair<FileDescriptor, FileDescriptor> MakeTerminal()
{
    FileDescriptor controller(::posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC));
    if (controller.Get() < 0 || ::grantpt(controller.Get()) != 0 || ::unlockpt(controller.Get()) != 0)
        throw std::system_error(errno, std::generic_category(), "posix_openpt");
    // O_NOCTTY keeps the terminal from becoming the test's own controlling terminal.
    FileDescriptor terminal(::open(::ptsname(controller.Get()), O_RDWR | O_NOCTTY | O_CLOEXEC));
    if (terminal.Get() < 0)
        throw std::system_error(errno, std::generic_category(), "open terminal");
    return {std::move(controller), std::move(terminal)};
}

std::pair<FileDescriptor, FileDescriptor> MakeErrorStream(ErrorStream errorStream)
{
    switch (errorStream) {
    case ErrorStream::Pipe:
        return MakePipe();
    case ErrorStream::Terminal:
        return MakeTerminal();
    case ErrorStream::Inherited:
        break;
    }
    // Inherited gives an empty pair, so the constructor adds no dup2 and the child keeps the
    // test's standard error.
    return {};
}

// The pointers refer into `texts`, which must outlive them unchanged; the closing null is how
// posix_spawn finds the end of argv and envp.
std::vector<char*> NullTerminated(std::vector<std::string>& texts)
{
    std::vector<char*> pointers;
    for (std::string& text : texts)
        pointers.push_back(text.data());
    pointers.push_back(nullptr);
    return pointers;
}

// Moves whatever the pipe holds into `into`; false at its end (for a terminal: EIO once the
// program and every copy of its side are gone).
bool Drain(int fd, std::string& into)
{
    char buffer[4096];
    const ssize_t got = ::read(fd, buffer, sizeof buffer);
    if (got > 0)
        into.append(buffer, static_cast<std::size_t>(got));
    // An interrupted read counts as more to come, so the caller polls again.
    return got > 0 || (got < 0 && errno == EINTR);
}

// The exit status, or 128 + the signal that ended the program, as shells give it.
int StatusOf(int waitStatus)
{
    // A program ended by SIGTERM (15) gives 143.
    return WIFEXITED(waitStatus) ? WEXITSTATUS(waitStatus) : 128 + WTERMSIG(waitStatus);
}

}  // namespace

ChildProcess::ChildProcess(const std::string& program, const std::vector<std::string>& args,
                           const std::vector<std::string>& env, ErrorStream errorStream)
{
    auto [outRead, outWrite] = MakePipe();
    auto [errRead, errWrite] = MakeErrorStream(errorStream);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_adddup2(&actions, outWrite.Get(), STDOUT_FILENO);
    if (errWrite.Get() >= 0)
        posix_spawn_file_actions_adddup2(&actions, errWrite.Get(), STDERR_FILENO);
    std::vector<std::string> argv{program};
    argv.insert(argv.end(), args.begin(), args.end());
    std::vector<std::string> envp = env;
    // Both pointer arrays are temporaries that live until the call returns. posix_spawn returns
    // its error number, so `result` is checked and not errno.
    const int result = ::posix_spawn(&m_pid, program.c_str(), &actions, nullptr, NullTerminated(argv).data(),
                                     NullTerminated(envp).data());
    posix_spawn_file_actions_destroy(&actions);
    if (result != 0)
        throw std::system_error(result, std::generic_category(), "posix_spawn " + program);
    // Only the reading ends are kept: a writing end still open in this process would keep Finish()
    // from seeing the end of the stream.
    m_out = std::move(outRead);
    m_err = std::move(errRead);
}

ChildProcess::~ChildProcess()
{
    if (m_pid > 0)
        Stop();
}

int ChildProcess::Wait()
{
    // Once reaped, the child cannot be waited for again, so the stored status is returned.
    if (m_pid <= 0)
        return m_status;
    int status = 0;
    rusage usage{};
    while (::wait4(m_pid, &status, 0, &usage) < 0 && errno == EINTR) {
    }
    m_pid = -1;
    m_peakResidentKiB = usage.ru_maxrss;
    m_status = StatusOf(status);
    return m_status;
}

Finished ChildProcess::Finish()
{
    Finished finished;
    // Both pipes are polled together, since a child blocked on a full standard error would never
    // close its standard output.
    pollfd pipes[2] = {{m_out.Get(), POLLIN, 0}, {m_err.Get(), POLLIN, 0}};
    std::string* into[2] = {&finished.out, &finished.err};
    int open = (m_out.Get() >= 0) + (m_err.Get() >= 0);
    while (open > 0) {
        if (::poll(pipes, 2, -1) < 0 && errno != EINTR)
            throw std::system_error(errno, std::generic_category(), "poll");
        for (int i = 0; i < 2; ++i) {
            // Any event leads to a read, hang-ups included, so bytes left in a pipe are still
            // collected before its end.
            if (pipes[i].fd >= 0 && pipes[i].revents != 0 && !Drain(pipes[i].fd, *into[i])) {
                pipes[i].fd = -1;  // poll skips negative descriptors
                --open;
            }
        }
    }
    finished.status = Wait();
    finished.peakResidentKiB = m_peakResidentKiB;
    return finished;
}

std::string ChildProcess::ReadOutLine()
{
    std::string line;
    char c = 0;
    // Reading single bytes leaves what follows the newline in the pipe for the next call or for
    // Finish().
    while (::read(m_out.Get(), &c, 1) == 1 && c != '\n')
        line.push_back(c);
    return line;
}

bool ChildProcess::IsRunning()
{
    int status = 0;
    // WNOHANG returns 0 while the child runs. A child that has ended is reaped here, so the id is
    // cleared to keep Stop() from signalling a reused one.
    if (m_pid > 0 && ::waitpid(m_pid, &status, WNOHANG) == m_pid) {
        m_pid = -1;
        m_status = StatusOf(status);
    }
    return m_pid > 0;
}

int ChildProcess::Stop(int signal)
{
    if (m_pid > 0)
        ::kill(m_pid, signal);
    return Wait();
}

Finished RunProgram(const std::string& program, const std::vector<std::string>& args,
                    const std::vector<std::string>& env, ErrorStream errorStream)
{
    // Finish() has already waited when the temporary is destroyed, so its destructor sends no
    // signal.
    return ChildProcess(program, args, env, errorStream).Finish();
}
