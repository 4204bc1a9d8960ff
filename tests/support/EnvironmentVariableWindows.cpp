#include "tests/support/EnvironmentVariable.h"

#include <cstdlib>

const char* const kConfigFolderVariable = "APPDATA";

// _putenv_s sets the process's environment too, which libcurl reads.
void SetVariable(const char* name, const char* value)
{
    ::_putenv_s(name, value);
}

// An empty value removes the variable.
void UnsetVariable(const char* name)
{
    ::_putenv_s(name, "");
}
