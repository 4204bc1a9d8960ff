/*
 * Answers for Windows what the command asks of its surroundings, taking wide text from the system
 * and handing it on as UTF-8. PrepareStandardStreams saves the console's code pages in two globals
 * before it changes them, and RestoreCodePages reads them back at exit.
 */
#include "cli/Console.h"

#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include <cstdio>
#include <cstdlib>

#include "messages/Translate.h"
#include "text/Utf8Path.h"

namespace cli {
namespace {

// Globals, because a function given to atexit takes no arguments.
UINT g_inputCodePage = 0;
UINT g_outputCodePage = 0;

// The console is the user's: it goes back to its own code pages when the program ends.
void RestoreCodePages()
{
    ::SetConsoleCP(g_inputCodePage);
    ::SetConsoleOutputCP(g_outputCodePage);
}

std::string Utf8Of(const wchar_t* wide)
{
    return text::Utf8OfPath(std::filesystem::path(wide));
}

// A folder the environment names; none when the variable is unset or empty.
std::optional<std::filesystem::path> FolderFromEnvironment(const wchar_t* variable)
{
    const wchar_t* value = ::_wgetenv(variable);
    if (value == nullptr || *value == L'\0')
        return std::nullopt;
    return std::filesystem::path(value);
}

}  // namespace

void PrepareStandardStreams()
{
    g_inputCodePage = ::GetConsoleCP();
    g_outputCodePage = ::GetConsoleOutputCP();
    // Without a console the code pages read as 0; nothing is then changed, and no restoring is
    // registered.
    if (g_inputCodePage != 0 && g_outputCodePage != 0 && ::SetConsoleCP(CP_UTF8) && ::SetConsoleOutputCP(CP_UTF8))
        std::atexit(RestoreCodePages);
    // The mode belongs to the C runtime's descriptors, so it is set with or without a console, for
    // redirected output too.
    for (std::FILE* stream : {stdin, stdout, stderr})
        ::_setmode(::_fileno(stream), _O_BINARY);
}

std::vector<std::string> ProgramArguments(int, char**)
{
    int count = 0;
    wchar_t** wide = ::CommandLineToArgvW(::GetCommandLineW(), &count);
    std::vector<std::string> arguments;
    // Index 0 is the program's name. When the split failed, `wide` is null: the list stays empty,
    // and LocalFree takes null without harm.
    for (int i = 1; wide != nullptr && i < count; ++i)
        arguments.push_back(Utf8Of(wide[i]));
    ::LocalFree(wide);
    return arguments;
}

bool StandardErrorIsTerminal()
{
    DWORD mode = 0;
    // The call succeeds only for a console handle, so a file or a pipe gives false; the mode
    // itself is not used.
    return ::GetConsoleMode(::GetStdHandle(STD_ERROR_HANDLE), &mode) != 0;
}

std::size_t StandardErrorColumns()
{
    CONSOLE_SCREEN_BUFFER_INFO screen{};
    if (!::GetConsoleScreenBufferInfo(::GetStdHandle(STD_ERROR_HANDLE), &screen))
        return 0;
    // Both edges are inside the window, hence the 1: Left 0 and Right 119 make 120 columns. The
    // window is measured, not the screen buffer, which can be wider.
    return static_cast<std::size_t>(screen.srWindow.Right - screen.srWindow.Left + 1);
}

std::optional<std::filesystem::path> UserConfigPath()
{
    const auto folder = FolderFromEnvironment(L"APPDATA");
    if (!folder)
        return std::nullopt;
    return *folder / "sorvane" / "config";
}

std::string ConfigFileHelp()
{
    return messages::Tr("Settings: the config file %APPDATA%\\sorvane\\config, when there, holds one\n"
                        "setting a line, \"name = value\", named as the long options (jobs = 8,\n"
                        "download = ~/Music, quiet = true; ~ is %USERPROFILE%); a # at the start of\n"
                        "a line or after a blank starts a comment, unless within quotes around the\n"
                        "value, which are dropped (download = \"~/Music #2\"); the command line wins\n"
                        "over it.\n");
}

std::string HomeFolder()
{
    const auto folder = FolderFromEnvironment(L"USERPROFILE");
    return folder ? text::Utf8OfPath(*folder) : std::string();
}

std::string_view HomeSeparators()
{
    // A set of two characters, not a sequence: FromHome looks up the one character after "~" in
    // it.
    return "/\\";
}

}  // namespace cli
