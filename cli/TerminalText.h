#pragma once

#include <string>
#include <string_view>

namespace cli {

// A system text as a terminal prints it: UTF-8, "\r\n" line breaks as "\n", and ending in one
// "\n" (added only when the text does not already end in one).
std::string TerminalText(std::u16string_view text);
// Appends `text` to `lines` as TerminalText would, without the final "\n": a text written in
// pieces, none of which ends in "\r" before a next one that starts with "\n".
void AppendTerminalText(std::u16string_view text, std::string& lines);

// A text that came from outside (a page, a server) as a terminal may show it: UTF-8, each control
// character '?', so that no escape sequence in it steers the terminal and no line break splits
// the line it stands in.
std::string ShownText(std::u16string text);
// The same of a text that came as UTF-8 (an argument, a header).
std::string ShownText(const std::string& utf8);

// A progress display's first line once the album page is in: what the window shows then, in the
// command line's language.
std::string WaitLine();

// Erases the rest of the line a progress display rewrites in place, after a shorter line.
inline constexpr std::string_view kEraseToEndOfLine = "\x1B[K";

}  // namespace cli
