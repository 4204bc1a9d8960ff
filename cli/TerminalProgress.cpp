#include "cli/TerminalProgress.h"

#include <algorithm>

#include "cli/TerminalText.h"
#include "extract/UserTexts.h"
#include "messages/Translate.h"
#include "text/ControlCharacter.h"
#include "text/Utf8.h"

namespace cli {

namespace {

std::string Counter(int songs, int count)
{
    return "[" + std::to_string(songs) + "/" + std::to_string(count) + "] ";
}

std::string ShownName(std::u16string name)
{
    std::replace_if(name.begin(), name.end(), text::IsControlCharacter, u'?');
    return text::ToUtf8(name);
}

}  // namespace

TerminalProgress::~TerminalProgress()
{
    if (m_lineOpen)
        m_terminal << '\n' << std::flush;
}

void TerminalProgress::AlbumPageFetched(bool fetched)
{
    // When the page was not fetched, the message that follows says so.
    if (!fetched)
        return;
    if (m_lineOpen)
        Show(text::ToUtf8(kWaitMessage), true);  // over the album page's attempt
    else
        m_terminal << m_label << text::ToUtf8(kWaitMessage) << '\n' << std::flush;
}

void TerminalProgress::SongStarted(int, int count)
{
    m_songCount = count;
    Show(Counter(m_finished + 1, count), false);
}

void TerminalProgress::SongFinished(int, int count, const SongEntry* resolved)
{
    const std::string what = resolved ? ShownName(resolved->strName) : std::string(messages::Tr("(no link)"));
    Show(Counter(++m_finished, count) + what, true);
}

void TerminalProgress::RetryScheduled(int place, int attempt, int maxAttempts)
{
    const std::string note = messages::Format(messages::Tr("(attempt %d/%d)"), attempt, maxAttempts);
    Show(place == kAlbumPage ? note : Counter(m_finished + 1, m_songCount) + note, false);
    m_attemptShown = true;
}

void TerminalProgress::Show(const std::string& line, bool ended)
{
    m_terminal << '\r' << m_label << line;
    if (m_attemptShown)
        m_terminal << kEraseToEndOfLine;
    if (ended)
        m_terminal << '\n';
    m_terminal << std::flush;
    m_lineOpen = !ended;
    m_attemptShown = false;
}

}  // namespace cli
