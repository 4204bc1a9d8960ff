#pragma once

// Sets and removes the process's environment variables, one file for each system:
// EnvironmentVariablePosix.cpp, EnvironmentVariableWindows.cpp.
void SetVariable(const char* name, const char* value);
void UnsetVariable(const char* name);

// The variable that names the folder of sorvane-cli's config folder (cli/Console.h):
// XDG_CONFIG_HOME, on Windows APPDATA.
extern const char* const kConfigFolderVariable;
