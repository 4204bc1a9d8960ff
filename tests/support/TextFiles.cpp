/*
 * Reads files whole, and replaces or splits text in memory.
 */
#include "tests/support/TextFiles.h"

#include <fstream>
#include <sstream>
#include <stdexcept>

std::string ReadWholeFile(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    if (!file)
        throw std::runtime_error("cannot read " + path);
    std::ostringstream content;
    content << file.rdbuf();
    return content.str();
}

void ReplaceAll(std::string& text, const std::string& from, const std::string& to)
{
    // The search goes on behind the inserted text, so what was put in is not replaced again: "a"
    // to "aa" turns "aba" into "aabaa".
    for (auto at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
}

std::vector<std::string> Lines(const std::string& text)
{
    std::vector<std::string> lines;
    std::istringstream stream(text);
    // "a\n\nb" gives "a", "" and "b"; an empty text gives no lines.
    for (std::string line; std::getline(stream, line);)
        lines.push_back(line);
    return lines;
}
