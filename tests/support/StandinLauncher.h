#pragma once

#include <nlohmann/json.hpp>

#include <string>

// Under Wine, the launcher beside the test program (tests/windows/standin-launcher.py) that starts
// and stops the Linux programs a test needs. The port it listens on, which
// tests/windows/wine-with-standin.sh gives every test program it runs.
int StandinLauncherPort();

// Asks the launcher at `port` for `what` ("start", "stop", ...) with `request`, and gives its
// answer. Throws when it refuses.
nlohmann::json AskStandinLauncher(int port, const std::string& what, const nlohmann::json& request);
