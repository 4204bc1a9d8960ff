#pragma once

#include <initializer_list>
#include <string>
#include <string_view>

// Appends the pieces in order, then the line break "\r\n" that every shown text uses.
void AppendLine(std::u16string& text, std::initializer_list<std::u16string_view> pieces);
