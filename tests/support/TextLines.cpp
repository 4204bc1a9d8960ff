/*
 * Splits with std::getline: "a\n\nb\n" gives "a", "" and "b", and empty text gives no lines.
 */
#include "tests/support/TextLines.h"

#include <sstream>

std::vector<std::string> Lines(const std::string& text)
{
    std::vector<std::string> lines;
    std::istringstream stream(text);
    for (std::string line; std::getline(stream, line);)
        lines.push_back(line);
    return lines;
}
