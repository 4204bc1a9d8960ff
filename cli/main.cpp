/*
 * Passes the arguments to cli::StartProgram, whose result becomes the exit status.
 */
#include "cli/ProgramStart.h"

int main(int argc, char** argv)
{
    return cli::StartProgram(argc, argv);
}
