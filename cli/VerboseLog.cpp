/*
 * Turns the callbacks of page and file requests into lines on one stream. Each callback settles
 * what the request was for, has VerboseLines build the text and hands it to Write, whose mutex
 * keeps lines from different threads apart.
 */
#include "cli/VerboseLog.h"

#include "cli/VerboseLines.h"

namespace cli {
namespace {

RequestOf PageAt(int place)
{
    return place == AlbumJobObserver::kAlbumPage ? RequestOf::AlbumPage : RequestOf::SongPage;
}

}  // namespace

// Holds a reference to the stream and a plain pointer to the progress line, which may be null;
// both must outlive the log.
VerboseLog::VerboseLog(std::ostream& err, std::string label, ProgressLine* progress)
    : m_err(err), m_label(std::move(label)), m_progress(progress)
{
}

void VerboseLog::PageRequestEnded(int place, const net::AttemptRecord& attempt)
{
    Write(RequestLine(PageAt(place), place, attempt));
}

void VerboseLog::PageRetryWait(int place, int attempt, std::chrono::milliseconds wait)
{
    Write(WaitLine(PageAt(place), place, attempt, wait, false));
}

void VerboseLog::PagePaused(int place, int attempt, std::chrono::milliseconds wait)
{
    Write(PauseLine(PageAt(place), place, attempt, wait));
}

void VerboseLog::FileRequestEnded(int place, const net::AttemptRecord& attempt)
{
    Write(RequestLine(RequestOf::SongFile, place, attempt));
}

void VerboseLog::FileRetryWait(int place, int attempt, std::chrono::milliseconds wait, bool serverAsked)
{
    Write(WaitLine(RequestOf::SongFile, place, attempt, wait, serverAsked));
}

void VerboseLog::Write(const std::string& line)
{
    // Built before the lock is taken, so threads wait only for each other's output.
    const std::string whole = "sorvane-cli: " + m_label + line;
    const std::scoped_lock lock(m_mutex);
    if (m_progress)
        m_progress->WriteAbove(whole);
    else
        m_err << whole << '\n' << std::flush;
}

}  // namespace cli
