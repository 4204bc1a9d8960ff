#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace standintest {

// The cuts the program makes, done plainly, to check that the stand-in's pages yield what the
// catalogue holds.

// Non-overlapping occurrences of `needle`.
int Occurrences(std::string_view text, std::string_view needle);

// The 17 characters that start 11 after each "<tbody id=", in page order.
std::vector<std::string> SongBlockIds(std::string_view albumPage);

// The text of the name cell, character references left as written.
std::string CutName(std::string_view songPage);

// From "/music/top100/url" after the privacy-policy address up to the next "\"><", with "%25"
// collapsed, from "http://file" through the first ".mp3" in any case; "" when a marker is missing.
std::string CutLink(std::string_view songPage);

}  // namespace standintest
