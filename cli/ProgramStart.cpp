#include "cli/ProgramStart.h"

#include <clocale>
#include <iostream>

#include "cli/Cli.h"
#include "cli/Console.h"
#include "messages/Catalogues.h"

namespace cli {

int StartProgram(int argc, char** argv)
{
    PrepareStandardStreams();
    // A locale that is not installed leaves C, and the messages in English.
    std::setlocale(LC_ALL, "");
    // Numbers are written as in C whatever the locale ("12.3 MiB"), so that only the messages change.
    std::setlocale(LC_NUMERIC, "C");
    messages::UseCatalogues();
    return RunCli(ProgramArguments(argc, argv), std::cin, std::cout, std::cerr, StandardErrorIsTerminal());
}

}  // namespace cli
