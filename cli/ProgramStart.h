#pragma once

namespace cli {

// The whole of sorvane-cli's main(): the standard streams readied (cli/Console.h), the locale and the catalogues
// set, then the arguments after the program's name run. Returns the exit status.
int StartProgram(int argc, char** argv);

}  // namespace cli
