/*
 * Redraws one terminal line in place and keeps in m_open and m_shown what stands there, so that
 * WriteAbove and the destructor know whether a line must be erased or ended.
 */
#include "cli/OpenLine.h"

#include "cli/TerminalColumns.h"
#include "cli/TerminalText.h"

namespace cli {

OpenLine::~OpenLine()
{
    if (m_open)
        m_terminal << '\n' << std::flush;
}

void OpenLine::Draw(std::string_view text, bool eraseRest, bool ended)
{
    // An ended line is not drawn over again, so it is written whole and may wrap.
    const std::size_t columns = m_width && !ended ? m_width() : 0;
    // The last column is left free: a terminal that fills it may wrap at once.
    if (columns > 1)
        m_terminal << '\r' << FitToColumns(m_label + std::string(text), columns - 1);
    else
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
    // Neither flushed nor marked closed: the owner's Draw, which must follow, does the flush.
    m_terminal << '\r' << kEraseToEndOfLine << line << '\n';
    return true;
}

}  // namespace cli
