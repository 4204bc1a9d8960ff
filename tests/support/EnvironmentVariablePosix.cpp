/*
 * Sets the config variable's name and changes the environment through setenv, overwriting existing
 * values, and unsetenv.
 */
#include "tests/support/EnvironmentVariable.h"

#include <cstdlib>

const char* const kConfigFolderVariable = "XDG_CONFIG_HOME";

void SetVariable(const char* name, const char* value)
{
    ::setenv(name, value, 1);
}

void UnsetVariable(const char* name)
{
    ::unsetenv(name);
}
