#pragma once

#include <string_view>

namespace text {

// `line` without the blanks, tabs and line breaks ("\r", "\n") at either end: a line of a file
// or a header's value as people write them.
std::string_view TrimmedBlanks(std::string_view line);

}  // namespace text
