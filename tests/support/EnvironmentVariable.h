#pragma once

// Sets and removes the process's environment variables, one file for each system:
// EnvironmentVariablePosix.cpp, EnvironmentVariableWindows.cpp.
void SetVariable(const char* name, const char* value);
void UnsetVariable(const char* name);
