#pragma once

#include <string>

// The whole file, byte for byte; throws when it cannot be read.
std::string ReadWholeFile(const std::string& path);

void ReplaceAll(std::string& text, const std::string& from, const std::string& to);
