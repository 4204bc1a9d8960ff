#pragma once

#include <istream>
#include <ostream>
#include <string>
#include <vector>

namespace cli {

// The whole command: reads the arguments after the program's name, runs the album job, writes
// the chosen format to `out` and notes to `err`, and returns the exit status. Progress goes to
// `err` only when it is a terminal and --quiet was not given. On an error that ends the job
// nothing is written to `out`.
int RunCli(const std::vector<std::string>& args, std::istream& in, std::ostream& out, std::ostream& err,
           bool errIsTerminal);

}  // namespace cli
