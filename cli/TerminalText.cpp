/*
 * Turns text into UTF-8 for a terminal in two ways: system texts keep their line breaks, while
 * outside texts have each control character replaced. The UTF-8 overload of ShownText goes through
 * UTF-16, so both overloads share one replacement.
 */
#include "cli/TerminalText.h"

#include <algorithm>

#include "messages/Translate.h"
#include "text/ControlCharacter.h"
#include "text/Utf8.h"

namespace cli {

std::string WaitLine()
{
    return messages::Tr("Getting the links, please wait.");
}

std::string TerminalText(std::u16string_view text)
{
    std::string lines;
    AppendTerminalText(text, lines);
    if (lines.empty() || lines.back() != '\n')
        lines.push_back('\n');
    return lines;
}

void AppendTerminalText(std::u16string_view text, std::string& lines)
{
    const std::string bytes = text::ToUtf8(text);
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        // Dropped only before a "\n" in the same call: "a\r\nb" gives "a\nb", while a lone or last
        // "\r" stays.
        if (bytes[i] != '\r' || i + 1 == bytes.size() || bytes[i + 1] != '\n')
            lines.push_back(bytes[i]);
    }
}

std::string ShownText(std::u16string text)
{
    std::replace_if(text.begin(), text.end(), text::IsControlCharacter, u'?');
    return text::ToUtf8(text);
}

std::string ShownText(const std::string& utf8)
{
    return ShownText(text::FromUtf8(utf8));
}

}  // namespace cli
