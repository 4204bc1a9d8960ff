#include "cli/ProgramStart.h"

#include <unistd.h>

#include <clocale>
#include <iostream>

#include "cli/Cli.h"
#include "cli/StandardDescriptors.h"
#include "messages/Catalogues.h"

namespace cli {

int StartProgram(int argc, char** argv)
{
    TakeClosedStandardDescriptors();
    // A locale that is not installed leaves C, and the messages in English.
    std::setlocale(LC_ALL, "");
    // Numbers are written as in C whatever the locale ("12.3 MiB"), so that only the messages change.
    std::setlocale(LC_NUMERIC, "C");
    messages::UseCatalogues();
    return RunCli({argv + 1, argv + argc}, std::cin, std::cout, std::cerr, isatty(STDERR_FILENO) == 1);
}

}  // namespace cli
