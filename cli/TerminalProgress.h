#pragma once

#include <mutex>
#include <ostream>
#include <string>

#include "cli/OpenLine.h"
#include "cli/ProgressLine.h"
#include "extract/AlbumJobObserver.h"

namespace cli {

// Shows the job's progress on a terminal: the wait message once the album page is in, then one
// line per finished song, "[3/11] NAME", where 3 counts the songs finished so far. While songs are
// being resolved the line stands open as "[3/11] ", updated in place with "\r", and tells of a
// page being tried again: "[3/11] (attempt 7/26)" ("(attempt 7/26)" alone for the album page),
// so that a long wait between attempts never looks like a hang, and of a page held back by --wait:
// "[3/11] (pausing)". A line that an error leaves open
// is ended when the display goes. Other lines go above the open line (WriteAbove), from any thread.
class TerminalProgress : public AlbumJobObserver, public ProgressLine {
public:
    // `label` goes before every line: "[album 2/5] " when the command runs several albums.
    // `width` tells the terminal's width, to which the open line is cut (OpenLine).
    explicit TerminalProgress(std::ostream& terminal, std::string label = {}, OpenLine::Width width = nullptr)
        : m_line(terminal, std::move(label), width)
    {
    }
    TerminalProgress(const TerminalProgress&) = delete;
    TerminalProgress& operator=(const TerminalProgress&) = delete;

    void AlbumPageFetched(bool fetched) override;
    void SongStarted(int place, int count) override;
    void SongFinished(int place, int count, const SongEntry* resolved) override;
    void RetryScheduled(int place, int attempt, int maxAttempts) override;
    void PagePaused(int place) override;

    void WriteAbove(std::string_view line) override;

private:
    // Writes `line` over the open line; `ended` ends it with "\n".
    void Show(const std::string& line, bool ended);
    // Opens the line of the page at `place` with `note`, an attempt or a pause.
    void ShowNote(int place, const std::string& note);

    std::mutex m_mutex;
    OpenLine m_line;
    int m_songCount = 0;
    int m_finished = 0;
    // The open line tells of an attempt: what replaces it may be shorter, so its rest is erased.
    bool m_attemptShown = false;
};

}  // namespace cli
