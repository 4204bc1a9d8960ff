/*
 * Answers for a POSIX system what the command asks of its surroundings: descriptors through fcntl
 * and open, the terminal through isatty and ioctl, the user's folders through environment
 * variables. It keeps no state of its own, and the config path's rules are left to
 * DefaultConfigPath.
 */
#include "cli/Console.h"

#include <fcntl.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <initializer_list>

#include "cli/ConfigFile.h"
#include "messages/Translate.h"

namespace cli {

void PrepareStandardStreams()
{
    for (const int fd : {STDIN_FILENO, STDOUT_FILENO, STDERR_FILENO}) {
        // An open descriptor is left as it is; only EBADF means that the number is free.
        if (::fcntl(fd, F_GETFD) >= 0 || errno != EBADF)
            continue;
        // open() gives the lowest free number, which is `fd` since the ones below it are taken.
        const int taken = ::open("/dev/null", fd == STDIN_FILENO ? O_WRONLY : O_RDONLY);
        // If the open for 0 failed, the one for 1 may get 0, the wrong way round; it is closed
        // again.
        if (taken >= 0 && taken != fd)
            ::close(taken);
    }
}

std::vector<std::string> ProgramArguments(int argc, char** argv)
{
    // A char** does not convert to a string, so the braces pick the constructor that takes a
    // range.
    return {argv + 1, argv + argc};
}

bool StandardErrorIsTerminal()
{
    return isatty(STDERR_FILENO) == 1;
}

std::size_t StandardErrorColumns()
{
    winsize size{};
    // A terminal that does not know its width reports 0 columns itself.
    return ioctl(STDERR_FILENO, TIOCGWINSZ, &size) == 0 ? size.ws_col : 0;
}

std::optional<std::filesystem::path> UserConfigPath()
{
    return DefaultConfigPath(std::getenv("XDG_CONFIG_HOME"), std::getenv("HOME"));
}

std::string ConfigFileHelp()
{
    return messages::Tr("Settings: the config file $XDG_CONFIG_HOME/sorvane/config (without that\n"
                        "variable, ~/.config/sorvane/config), when there, holds one setting a line,\n"
                        "\"name = value\", named as the long options (jobs = 8, download = ~/Music,\n"
                        "quiet = true); a # at the start of a line or after a blank starts a comment,\n"
                        "unless within quotes around the value, which are dropped (download =\n"
                        "\"~/Music #2\"); the command line wins over it.\n");
}

std::string HomeFolder()
{
    const char* home = std::getenv("HOME");
    // A std::string cannot be made from a null pointer, so an unset HOME becomes the empty string.
    return home ? home : "";
}

std::string_view HomeSeparators()
{
    return "/";  // "~\" is a name like any other here
}

}  // namespace cli
