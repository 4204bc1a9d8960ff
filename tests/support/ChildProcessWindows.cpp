#include "tests/support/ChildProcess.h"

#include <fcntl.h>
#include <io.h>
#include <windows.h>
#include <psapi.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <stdexcept>
#include <system_error>
#include <thread>

namespace {

[[noreturn]] void ThrowSystemError(const std::string& what)
{
    throw std::system_error(static_cast<int>(::GetLastError()), std::system_category(), what);
}

std::wstring Wide(const std::string& utf8)
{
    if (utf8.empty())
        return {};
    const int length = ::MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, utf8.data(), static_cast<int>(utf8.size()),
                                             nullptr, 0);
    if (length <= 0)
        throw std::invalid_argument("not UTF-8: " + utf8);
    std::wstring wide(static_cast<std::size_t>(length), L'\0');
    ::MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), wide.data(), length);
    return wide;
}

// One argument as the C runtime's parser of the command line reads it back: quoted, a quote
// escaped, and backslashes doubled where they come before a quote.
void AppendQuoted(std::wstring& line, const std::wstring& argument)
{
    line.push_back(L'"');
    std::size_t backslashes = 0;
    for (const wchar_t c : argument) {
        if (c == L'\\') {
            ++backslashes;
            continue;
        }
        line.append(c == L'"' ? 2 * backslashes + 1 : backslashes, L'\\');
        backslashes = 0;
        line.push_back(c);
    }
    line.append(2 * backslashes, L'\\');
    line.push_back(L'"');
}

std::wstring CommandLine(const std::string& program, const std::vector<std::string>& args)
{
    std::wstring line;
    AppendQuoted(line, Wide(program));
    for (const std::string& argument : args) {
        line.push_back(L' ');
        AppendQuoted(line, Wide(argument));
    }
    return line;
}

bool Names(const std::string& entry, const char* name)
{
    const std::size_t length = std::strlen(name);
    return entry.size() > length && entry[length] == '=' && ::_strnicmp(entry.c_str(), name, length) == 0;
}

// "NAME=VALUE\0...\0\0". Two of the test's own variables are passed on unless the test names them:
// SystemRoot, since Winsock does not start without it, and PATH, where the programs find the DLLs
// they load (Qt's, libcurl's) as the test found its own.
std::wstring EnvironmentBlock(const std::vector<std::string>& env)
{
    std::wstring block;
    for (const std::string& entry : env)
        block.append(Wide(entry)).push_back(L'\0');
    for (const char* name : {"SystemRoot", "PATH"}) {
        const char* value = std::getenv(name);
        if (value != nullptr && std::ranges::none_of(env, [name](const std::string& entry) { return Names(entry, name); }))
            block.append(Wide(std::string(name) + "=" + value)).push_back(L'\0');
    }
    block.push_back(L'\0');
    return block;
}

class Handle {
public:
    Handle() = default;
    explicit Handle(HANDLE handle) : m_handle(handle) {}
    ~Handle()
    {
        if (m_handle != nullptr && m_handle != INVALID_HANDLE_VALUE)
            ::CloseHandle(m_handle);
    }
    Handle(Handle&& other) noexcept : m_handle(std::exchange(other.m_handle, nullptr)) {}
    Handle& operator=(Handle&& other) noexcept
    {
        std::swap(m_handle, other.m_handle);
        return *this;
    }
    HANDLE Get() const { return m_handle; }
    // Hands the handle on to the C runtime as a descriptor, which then owns it.
    FileDescriptor ToDescriptor()
    {
        const int fd = ::_open_osfhandle(reinterpret_cast<intptr_t>(m_handle), _O_RDONLY | _O_BINARY);
        if (fd < 0)
            throw std::runtime_error("_open_osfhandle failed");
        m_handle = nullptr;
        return FileDescriptor(fd);
    }

private:
    HANDLE m_handle = nullptr;
};

// The reading side, then the writing side the program gets; neither is inherited until the start.
std::pair<Handle, Handle> MakePipe()
{
    HANDLE ends[2];
    if (!::CreatePipe(&ends[0], &ends[1], nullptr, 0))
        ThrowSystemError("CreatePipe");
    return {Handle(ends[0]), Handle(ends[1])};
}

// No handle (a process without standard error) gives none.
Handle Inheritable(HANDLE handle)
{
    if (handle == nullptr || handle == INVALID_HANDLE_VALUE)
        return Handle();
    HANDLE copy = nullptr;
    if (!::DuplicateHandle(::GetCurrentProcess(), handle, ::GetCurrentProcess(), &copy, 0, TRUE,
                           DUPLICATE_SAME_ACCESS))
        ThrowSystemError("DuplicateHandle");
    return Handle(copy);
}

// Every program this process starts inherits every inheritable handle there is at that moment:
// the starts go one at a time, so that one program never holds another's pipe open.
std::mutex g_startMutex;

bool Drain(int fd, std::string& into)
{
    char buffer[4096];
    const int got = ::_read(fd, buffer, sizeof buffer);
    if (got > 0)
        into.append(buffer, static_cast<std::size_t>(got));
    return got > 0;
}

void DrainAll(int fd, std::string& into)
{
    while (fd >= 0 && Drain(fd, into)) {
    }
}

}  // namespace

ChildProcess::ChildProcess(const std::string& program, const std::vector<std::string>& args,
                           const std::vector<std::string>& env, ErrorStream errorStream)
{
    if (errorStream == ErrorStream::Terminal)
        throw std::invalid_argument(kNoTerminalReason);
    auto [outRead, outWrite] = MakePipe();
    auto [errRead, errWrite] = errorStream == ErrorStream::Pipe ? MakePipe() : std::pair<Handle, Handle>{};
    std::wstring commandLine = CommandLine(program, args);
    std::wstring environment = EnvironmentBlock(env);
    PROCESS_INFORMATION started{};
    {
        const std::lock_guard lock(g_startMutex);
        SECURITY_ATTRIBUTES inherited{.nLength = sizeof(SECURITY_ATTRIBUTES), .lpSecurityDescriptor = nullptr,
                                      .bInheritHandle = TRUE};
        const Handle input(::CreateFileW(L"NUL", GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, &inherited,
                                         OPEN_EXISTING, 0, nullptr));
        const Handle output = Inheritable(outWrite.Get());
        const Handle error = Inheritable(errWrite.Get() != nullptr ? errWrite.Get() : ::GetStdHandle(STD_ERROR_HANDLE));
        STARTUPINFOW startup{};
        startup.cb = sizeof startup;
        startup.dwFlags = STARTF_USESTDHANDLES;
        startup.hStdInput = input.Get();
        startup.hStdOutput = output.Get();
        startup.hStdError = error.Get();
        if (!::CreateProcessW(Wide(program).c_str(), commandLine.data(), nullptr, nullptr, TRUE,
                              CREATE_UNICODE_ENVIRONMENT | CREATE_NEW_PROCESS_GROUP, environment.data(), nullptr, &startup,
                              &started))
            ThrowSystemError("CreateProcessW " + program);
    }
    ::CloseHandle(started.hThread);
    m_process = started.hProcess;
    m_out = outRead.ToDescriptor();
    if (errRead.Get() != nullptr)
        m_err = errRead.ToDescriptor();
}

ChildProcess::~ChildProcess()
{
    if (m_process != nullptr)
        Stop();
}

int ChildProcess::Wait()
{
    if (m_process == nullptr)
        return m_status;
    ::WaitForSingleObject(m_process, INFINITE);
    DWORD code = 0;
    ::GetExitCodeProcess(m_process, &code);
    PROCESS_MEMORY_COUNTERS memory{};
    if (::GetProcessMemoryInfo(m_process, &memory, sizeof memory))
        m_peakResidentKiB = static_cast<long>(memory.PeakWorkingSetSize / 1024);
    ::CloseHandle(m_process);
    m_process = nullptr;
    m_status = static_cast<int>(code);
    return m_status;
}

Finished ChildProcess::Finish()
{
    Finished finished;
    // Windows has no poll over pipes: standard error is read on a thread of its own meanwhile.
    std::thread errors([fd = m_err.Get(), &finished] { DrainAll(fd, finished.err); });
    DrainAll(m_out.Get(), finished.out);
    errors.join();
    finished.status = Wait();
    finished.peakResidentKiB = m_peakResidentKiB;
    return finished;
}

std::string ChildProcess::ReadOutLine()
{
    std::string line;
    char c = 0;
    while (::_read(m_out.Get(), &c, 1) == 1 && c != '\n')
        line.push_back(c);
    return line;
}

bool ChildProcess::IsRunning()
{
    if (m_process != nullptr && ::WaitForSingleObject(m_process, 0) == WAIT_OBJECT_0)
        Wait();
    return m_process != nullptr;
}

// Windows sends no signals. SIGINT is Ctrl-C as a console program hears it: Ctrl-Break, which
// reaches the program's own group alone (Ctrl-C would reach every program on the console, the
// test's among them), and the program ends as it chooses. SIGTERM ends the program at once, as
// SIGKILL would, with the status a POSIX shell gives one that SIGTERM ended. Any other signal is
// refused rather than pretended.
int ChildProcess::Stop(int signal)
{
    if (signal != SIGTERM && signal != SIGINT)
        throw std::invalid_argument("only SIGTERM and SIGINT can reach a program on Windows");
    if (m_process != nullptr && signal == SIGINT &&
        !::GenerateConsoleCtrlEvent(CTRL_BREAK_EVENT, ::GetProcessId(m_process)))
        ThrowSystemError("GenerateConsoleCtrlEvent");
    if (m_process != nullptr && signal == SIGTERM)
        ::TerminateProcess(m_process, static_cast<UINT>(128 + signal));
    return Wait();
}

Finished RunProgram(const std::string& program, const std::vector<std::string>& args,
                    const std::vector<std::string>& env, ErrorStream errorStream)
{
    return ChildProcess(program, args, env, errorStream).Finish();
}
