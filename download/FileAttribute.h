#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace download {

// The user extended attributes the program keeps on its files (a .part's record, a saved song's
// mark): small texts that go wherever the file goes.

// Attribute `name` of the open file `fd`; none when it has none, or one larger than any the program
// writes (not ours to trust).
std::optional<std::string> ReadAttribute(int fd, const char* name);

// Keeps `value` as attribute `name` of `fd`, replacing any before. Where the file system keeps no
// such attribute, or refuses this one, nothing is kept: what it would save is then asked for again.
void KeepAttribute(int fd, const char* name, std::string_view value);

}  // namespace download
