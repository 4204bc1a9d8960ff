#pragma once

#include <string>
#include <string_view>

// A saved file under tests/ ("extract/fixtures/song-page.html"), byte for byte, with the build's
// settings put in for {service}, {partner} and {contact}, so that fixtures follow the build.
// Throws when the file cannot be read.
std::string LoadFixture(std::string_view path);

// Replaces every occurrence of `from`, left to right; what was put in is not searched again.
void ReplaceAll(std::string& text, std::string_view from, std::string_view to);
