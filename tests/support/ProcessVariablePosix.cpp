/*
 * Wraps setenv and unsetenv; the 1 passed to setenv replaces a value already there.
 */
#include "tests/support/ProcessVariable.h"

#include <cstdlib>

const char* const kConfigFolderVariable = "XDG_CONFIG_HOME";

void SetProcessVariable(const std::string& name, const std::string& value)
{
    ::setenv(name.c_str(), value.c_str(), 1);
}

void UnsetProcessVariable(const std::string& name)
{
    ::unsetenv(name.c_str());
}
