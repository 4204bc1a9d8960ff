#include "tests/support/ProcessVariable.h"

#include <cstdlib>

const char* const kConfigFolderVariable = "APPDATA";

// _putenv_s sets the C runtime's copy and the process's own, which libcurl and CreateProcessW
// read; an empty value removes the variable, so that it cannot be set empty.
void SetProcessVariable(const std::string& name, const std::string& value)
{
    ::_putenv_s(name.c_str(), value.c_str());
}

void UnsetProcessVariable(const std::string& name)
{
    ::_putenv_s(name.c_str(), "");
}
