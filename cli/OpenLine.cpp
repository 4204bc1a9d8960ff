/*
 * Redraws one terminal line in place. Draw records whether the line is still open and what it
 * shows, and WriteAbove and the destructor act on that record.
 */
#include "cli/OpenLine.h"

#include "cli/TerminalText.h"

namespace cli {

OpenLine::~OpenLine()
{
    if (m_open)
        m_terminal << '\n' << std::flush;
}

void OpenLine::Draw(std::string_view text, bool eraseRest, bool ended)
{
    m_terminal << '\r' << m_label << text;
    if (eraseRest)
        m_terminal << kEraseToEndOfLine;
    if (ended)
        m_terminal << '\n';
    m_terminal << std::flush;
    m_open = !ended;
    m_shown = ended ? std::string() : std::string(text);
}

void OpenLine::WriteLine(std::string_view text)
{
    m_terminal << m_label << text << '\n' << std::flush;
}

bool OpenLine::WriteAbove(std::string_view line)
{
    if (!m_open) {
        m_terminal << line << '\n' << std::flush;
        return false;
    }
    // The line still counts as open and nothing is flushed: the owner's next Draw does that.
    m_terminal << '\r' << kEraseToEndOfLine << line << '\n';
    return true;
}

}  // namespace cli
