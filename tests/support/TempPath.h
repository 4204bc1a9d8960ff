#pragma once

#include <unistd.h>

#include <filesystem>
#include <string>

// "TMPDIR/NAME-PID" followed by `suffix` ("/tmp/part-file-test-4711"): a path in the temporary
// folder of this process alone, so that test programs run at the same time (ctest -j) never meet
// in it. The test makes and removes what it puts there.
inline std::filesystem::path ProcessTempPath(const std::string& name, const std::string& suffix = "")
{
    return std::filesystem::temp_directory_path() / (name + "-" + std::to_string(::getpid()) + suffix);
}
