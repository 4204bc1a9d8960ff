// A program the toolkit's tests start, on every system: "args A B..." writes each argument on a
// line of its own and a line on standard error, then ends with 3; "env" writes its environment, a
// variable a line; "wait" says "waiting" and waits to be stopped, ending with 130 on Ctrl-C
// (SIGINT on Linux, Ctrl-Break on Windows).
#include <chrono>
#include <cstdio>
#include <string>
#include <thread>
#include <vector>

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#include <windows.h>
#include <shellapi.h>
#else
#include <csignal>
#include <unistd.h>

extern char** environ;
#endif

namespace {

#ifdef _WIN32
std::string Utf8(const wchar_t* wide)
{
    const int length = ::WideCharToMultiByte(CP_UTF8, 0, wide, -1, nullptr, 0, nullptr, nullptr);
    std::string utf8(static_cast<std::size_t>(length), '\0');
    ::WideCharToMultiByte(CP_UTF8, 0, wide, -1, utf8.data(), length, nullptr, nullptr);
    utf8.pop_back();
    return utf8;
}

// The arguments in UTF-8, read from the wide command line rather than the code page's argv.
std::vector<std::string> Arguments(int, char**)
{
    int count = 0;
    wchar_t** wide = ::CommandLineToArgvW(::GetCommandLineW(), &count);
    std::vector<std::string> arguments;
    for (int i = 1; i < count; ++i)
        arguments.push_back(Utf8(wide[i]));
    ::LocalFree(wide);
    return arguments;
}

std::vector<std::string> Environment()
{
    std::vector<std::string> variables;
    wchar_t* block = ::GetEnvironmentStringsW();
    for (const wchar_t* entry = block; *entry != L'\0'; entry += std::wcslen(entry) + 1) {
        if (*entry != L'=')  // the per-drive folders Windows keeps as "=C:=C:\..."
            variables.push_back(Utf8(entry));
    }
    ::FreeEnvironmentStringsW(block);
    return variables;
}

BOOL WINAPI OnControl(DWORD)
{
    ::ExitProcess(130);
}

void EndOnInterrupt()
{
    ::SetConsoleCtrlHandler(OnControl, TRUE);
}
#else
std::vector<std::string> Arguments(int argc, char** argv)
{
    return {argv + 1, argv + argc};
}

std::vector<std::string> Environment()
{
    std::vector<std::string> variables;
    for (char** entry = environ; *entry != nullptr; ++entry)
        variables.emplace_back(*entry);
    return variables;
}

void EndOnInterrupt()
{
    std::signal(SIGINT, [](int) { ::_exit(130); });
}
#endif

void WriteLines(const std::vector<std::string>& lines)
{
    for (const std::string& line : lines)
        std::printf("%s\n", line.c_str());
}

}  // namespace

int main(int argc, char** argv)
{
#ifdef _WIN32
    ::_setmode(::_fileno(stdout), _O_BINARY);  // "\n" as it is, not "\r\n"
    ::_setmode(::_fileno(stderr), _O_BINARY);
#endif
    const std::vector<std::string> arguments = Arguments(argc, argv);
    const std::string what = arguments.empty() ? "" : arguments.front();
    if (what == "args") {
        WriteLines({arguments.begin() + 1, arguments.end()});
        std::fprintf(stderr, "to standard error\n");
        return 3;
    }
    if (what == "env") {
        WriteLines(Environment());
        return 0;
    }
    if (what == "wait") {
        EndOnInterrupt();
        std::printf("waiting\n");
        std::fflush(stdout);
        std::this_thread::sleep_for(std::chrono::seconds(60));
        return 0;
    }
    return 2;
}
