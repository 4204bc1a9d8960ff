/*
 * Reads a file below the tests folder whole and in binary, then fills in three placeholders
 * through ReplaceAll.
 */
#include "tests/support/Fixtures.h"

#include <fstream>
#include <sstream>
#include <stdexcept>

#include "sorvane/BuildSettings.h"

std::string LoadFixture(std::string_view path)
{
    const std::string fullPath = SORVANE_TESTS_DIR "/" + std::string(path);
    std::ifstream file(fullPath, std::ios::binary);
    if (!file)
        throw std::runtime_error("cannot read " + fullPath);
    std::ostringstream content;
    content << file.rdbuf();
    std::string text = content.str();
    ReplaceAll(text, "{service}", SORVANE_SERVICE_BASE_URL);
    ReplaceAll(text, "{partner}", SORVANE_PARTNER_BASE_URL);
    ReplaceAll(text, "{contact}", SORVANE_CONTACT_ADDRESS);
    return text;
}

void ReplaceAll(std::string& text, std::string_view from, std::string_view to)
{
    // Resuming behind the inserted text ends the search even when `to` contains `from`: "a" to
    // "aa" turns "aba" into "aabaa". `from` must not be empty, since an empty text is found at
    // every position.
    for (auto at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
}
