#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace cli {

// The columns a terminal gives `text` (UTF-8): two for each wide character (Chinese characters,
// Chinese punctuation and full-width forms), one for any other.
std::size_t Columns(std::string_view text);

// `text` (UTF-8) cut to at most `columns` columns, never inside a character.
std::string FitToColumns(std::string_view text, std::size_t columns);

}  // namespace cli
