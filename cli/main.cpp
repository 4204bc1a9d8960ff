#include <unistd.h>

#include <iostream>

#include "cli/Cli.h"

int main(int argc, char** argv)
{
    return cli::RunCli({argv + 1, argv + argc}, std::cin, std::cout, std::cerr, isatty(STDERR_FILENO) == 1);
}
