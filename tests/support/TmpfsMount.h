#pragma once

#include <filesystem>
#include <string>

// Mounts a tmpfs with `options` ("size=1m", "ro,size=1m") on `folder`, made when missing, for a
// disk that is small or cannot be written; false where this machine does not let the test.
bool MountTmpfs(const std::filesystem::path& folder, const std::string& options);

// Lets the tmpfs on `folder` go, at once even while a file in it is still open; nothing happens
// when none is mounted there.
void UnmountTmpfs(const std::filesystem::path& folder);
