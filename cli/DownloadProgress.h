#pragma once

#include <chrono>
#include <cstdint>
#include <map>
#include <mutex>
#include <optional>
#include <ostream>
#include <set>
#include <string>

#include "cli/OpenLine.h"
#include "cli/ProgressLine.h"
#include "download/SongSaver.h"
#include "extract/AlbumJobObserver.h"

namespace cli {

// Shows an album being saved on a terminal: the wait message once the album page is in, then one
// line rewritten in place, "saved 3/11  12.3 MiB  4.1 MiB/s  0:12 left  retrying 5, 7", at most a
// few times a second, and ended when the display goes; "waiting 5 0:30" while a server's
// Retry-After holds a file back, "pausing 6" while --wait holds a song's page back. What is left is not told while a file's length is unknown.
// Calls may come from several threads. Other lines go above the open line (WriteAbove).
class DownloadProgress : public AlbumJobObserver, public download::SaveObserver, public ProgressLine {
public:
    // `label` goes before every line: "[album 2/5] " when the command runs several albums.
    // `width` tells the terminal's width, to which the line is cut (OpenLine).
    explicit DownloadProgress(std::ostream& terminal, std::string label = {}, OpenLine::Width width = nullptr);
    // Draws what a throttled redraw left out, before the line is ended.
    ~DownloadProgress() override;
    DownloadProgress(const DownloadProgress&) = delete;
    DownloadProgress& operator=(const DownloadProgress&) = delete;

    void AlbumPageFetched(bool fetched) override;
    void SongStarted(int place, int count) override;
    // A song the download archive holds counts as saved: "saved 5/11 (2 archived)".
    void SongSkipped(int place, int count) override;
    // A page held back by --wait: "pausing 4, 6" until its song is resolved or its attempt fails;
    // the album page's pause is the line alone until the page is in.
    void PagePaused(int place) override;
    void SongFinished(int place, int count, const SongEntry* resolved) override;
    void RetryScheduled(int place, int attempt, int maxAttempts) override;

    void FileLength(int place, std::optional<std::uint64_t> total, std::uint64_t kept) override;
    void Received(std::uint64_t bytes) override;
    void Retrying(int place, int attempt) override;
    void Waiting(int place, std::chrono::seconds wait) override;
    void Ended(int place, bool saved) override;

    void WriteAbove(std::string_view line) override;

private:
    using Clock = std::chrono::steady_clock;

    // Rewrites the line; unless `now`, only when the last time was long enough ago.
    void Draw(bool now);
    std::string Line() const;
    // Takes `place`'s length and kept bytes out of the running sums.
    void ForgetFile(int place);

    std::mutex m_mutex;
    OpenLine m_line;
    const Clock::time_point m_started = Clock::now();
    Clock::time_point m_drawn{};
    bool m_changed = false;  // since the line was last drawn
    int m_songCount = 0;
    int m_saved = 0;  // the archived songs too
    int m_archived = 0;  // the songs the download archive held, never fetched
    std::uint64_t m_received = 0;  // bytes written in this run
    // Running sums over every file begun, so that a redraw costs the same at any album's size;
    // the maps hold only the files under way, whose lengths may still change.
    int m_begun = 0;  // the files begun whose length is known
    std::uint64_t m_knownBytes = 0;  // their whole lengths
    std::uint64_t m_keptBytes = 0;  // the bytes they had on the disk when begun
    std::map<int, std::uint64_t> m_lengths;
    std::map<int, std::uint64_t> m_kept;
    std::set<int> m_retrying;
    std::set<int> m_pausing;  // the songs whose pages wait for their start
    std::set<int> m_lengthUnknown;  // files begun whose server did not say how long they are
    std::map<int, Clock::time_point> m_waitingUntil;
};

}  // namespace cli
