/*
 * Turns the job's callbacks into one terminal line that is redrawn until a song ends it. Callbacks
 * and WriteAbove may come from different threads, so one mutex guards the line, the counters and
 * m_attemptShown. Show does the drawing for progress and notes and expects the mutex to be held.
 */
#include "cli/TerminalProgress.h"

#include "cli/TerminalText.h"
#include "messages/Translate.h"
#include "text/Utf8.h"

namespace cli {

namespace {

std::string Counter(int songs, int count)
{
    return "[" + std::to_string(songs) + "/" + std::to_string(count) + "] ";
}

}  // namespace

void TerminalProgress::AlbumPageFetched(bool fetched)
{
    // When the page was not fetched, the message that follows says so.
    if (!fetched)
        return;
    const std::scoped_lock lock(m_mutex);
    if (m_line.IsOpen())
        Show(WaitLine(), true);  // over the album page's attempt
    else
        m_line.WriteLine(WaitLine());
}

void TerminalProgress::SongStarted(int, int count)
{
    const std::scoped_lock lock(m_mutex);
    m_songCount = count;
    // Counts finished songs, not places: with 2 of 11 finished the line reads "[3/11] " whichever
    // song starts.
    Show(Counter(m_finished + 1, count), false);
}

void TerminalProgress::SongFinished(int, int count, const SongEntry* resolved)
{
    const std::string what = resolved ? ShownText(resolved->strName) : std::string(messages::Tr("(no link)"));
    const std::scoped_lock lock(m_mutex);
    Show(Counter(++m_finished, count) + what, true);
}

void TerminalProgress::RetryScheduled(int place, int attempt, int maxAttempts)
{
    ShowNote(place, messages::Format(messages::Tr("(attempt %d/%d)"), attempt, maxAttempts));
}

void TerminalProgress::PagePaused(int place)
{
    ShowNote(place, messages::Tr("(pausing)"));
}

void TerminalProgress::WriteAbove(std::string_view line)
{
    const std::scoped_lock lock(m_mutex);
    // Bypasses Show so that m_attemptShown stays set and the next line still erases the rest of a
    // note.
    if (m_line.WriteAbove(line))
        m_line.Draw(m_line.Shown(), false, false);
}

void TerminalProgress::ShowNote(int place, const std::string& note)
{
    const std::scoped_lock lock(m_mutex);
    Show(place == kAlbumPage ? note : Counter(m_finished + 1, m_songCount) + note, false);
    // Set after Show, which clears it.
    m_attemptShown = true;
}

void TerminalProgress::Show(const std::string& line, bool ended)
{
    m_line.Draw(line, m_attemptShown, ended);
    m_attemptShown = false;
}

}  // namespace cli
