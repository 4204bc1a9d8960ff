#pragma once

#include <stdexcept>
#include <string>
#include <vector>

enum class OutputFormat { Report, Links, Aria2, Json };

struct CliOptions {
    enum class Action { Run, Help, Version };

    Action action = Action::Run;
    OutputFormat format = OutputFormat::Report;
    bool quiet = false;
    std::u16string address;  // the default album's address unless one is given
};

// An argument list the command does not take; what() says which argument and why.
class UsageError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Reads the arguments after the program's name. "--help" and "--version" win as soon as they are
// met; "--" ends the options, so that an address may begin with "-".
CliOptions ParseOptions(const std::vector<std::string>& args);

// The usage lines, each ending in "\n".
std::string UsageText();
