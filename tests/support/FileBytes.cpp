/*
 * Reads through a binary stream and unformatted iterators, so line ends and whitespace come
 * through unchanged.
 */
#include "tests/support/FileBytes.h"

#include <fstream>
#include <iterator>

std::string FileBytes(const std::filesystem::path& path)
{
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), {}};
}
