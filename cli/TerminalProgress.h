#pragma once

#include <ostream>
#include <string>

#include "extract/AlbumJobObserver.h"

// Shows the job's progress on a terminal: the wait message once the album page is in, then one
// line per song, "[3/11] " while the song is being resolved and "[3/11] NAME" once it is, updated
// in place with "\r". A line that an error leaves open is ended when the display goes.
class TerminalProgress : public AlbumJobObserver {
public:
    explicit TerminalProgress(std::ostream& terminal) : m_terminal(terminal) {}
    ~TerminalProgress() override;
    TerminalProgress(const TerminalProgress&) = delete;
    TerminalProgress& operator=(const TerminalProgress&) = delete;

    void AlbumPageFetched(bool fetched) override;
    void SongStarted(int place, int count) override;
    void SongFinished(int place, int count, const SongEntry* resolved) override;

private:
    std::ostream& m_terminal;
    bool m_lineOpen = false;
};
