#pragma once

#include <string>
#include <vector>

// The whole file, byte for byte; throws when it cannot be read.
std::string ReadWholeFile(const std::string& path);

void ReplaceAll(std::string& text, const std::string& from, const std::string& to);

// The lines of `text`, each without its "\n"; a last line without one counts too.
std::vector<std::string> Lines(const std::string& text);
