#pragma once

#include <limits>
#include <string>
#include <string_view>

// Searching and cutting page text, and writing numbers into text. Texts are UTF-16; positions and
// lengths count code units from 0; -1 means not found.

// The first occurrence of `sub` at or after `from`, or -1. -1 as well when `from` is negative or
// beyond the end. The search ends at the first code unit 0 from `from` on, and `sub` ends at its own.
int Find(std::u16string_view text, std::u16string_view sub, int from);

// `count` code units from `first`, clamped: negative first or count count as 0, and the piece
// never runs past the end. Without a count, everything from `first` on.
std::u16string Mid(std::u16string_view text, int first, int count = std::numeric_limits<int>::max());

// Find that takes the letters A to Z as a to z in both texts.
int FindNoCase(std::u16string_view text, std::u16string_view sub, int from);

// The value as "%d" prints it.
std::u16string FormatNumber(long long value);
