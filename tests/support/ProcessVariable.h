#pragma once

#include <string>

// Sets or removes one of this process's environment variables, as libcurl and the programs it
// starts read them.
void SetProcessVariable(const std::string& name, const std::string& value);
void UnsetProcessVariable(const std::string& name);

// The variable that names the folder of sorvane-cli's config folder (cli/Console.h):
// XDG_CONFIG_HOME, on Windows APPDATA.
extern const char* const kConfigFolderVariable;
