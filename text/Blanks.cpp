/*
 * Finds the first and last non-blank characters and returns the view between them, copying
 * nothing; all-blank input gives an empty view.
 */
#include "text/Blanks.h"

namespace text {

std::string_view TrimmedBlanks(std::string_view line)
{
    constexpr std::string_view kBlanks = " \t\r\n";
    const auto first = line.find_first_not_of(kBlanks);
    if (first == std::string_view::npos)
        return {};
    return line.substr(first, line.find_last_not_of(kBlanks) - first + 1);
}

}  // namespace text
