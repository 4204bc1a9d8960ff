/*
 * Turns the callbacks of an album's job into counters and sets, and renders them as one terminal
 * line. Each callback that touches this state takes m_mutex, updates it and lets Draw decide
 * whether to rewrite the line now; Line builds the text from the state alone. Draw, Line and
 * ForgetFile take no lock themselves: their caller must hold m_mutex, which is not recursive, so
 * locking again inside them would hang.
 */
#include "cli/DownloadProgress.h"

#include <cstdio>

#include "cli/TerminalText.h"
#include "messages/Translate.h"
#include "text/Utf8.h"

namespace cli {
namespace {

// Allows at most five unforced redraws a second, however often bytes arrive.
constexpr auto kRedrawEvery = std::chrono::milliseconds(200);

std::string Mebibytes(double bytes)
{
    char text[32];
    std::snprintf(text, sizeof text, "%.1f MiB", bytes / (1024.0 * 1024.0));
    return text;
}

std::string Duration(double seconds)
{
    // Rounds to the nearest second: 89.6 becomes 90, shown as "1:30". Minutes do not turn into
    // hours, so 3725 seconds give "62:05".
    const auto whole = static_cast<long long>(seconds + 0.5);
    char text[32];
    std::snprintf(text, sizeof text, "%lld:%02lld", whole / 60, whole % 60);
    return text;
}

// The songs at `places` as the album numbers them: "3, 5".
std::string SongNumbers(const std::set<int>& places)
{
    std::string numbers;
    for (const int place : places)
        numbers += (numbers.empty() ? "" : ", ") + std::to_string(place + 1);
    return numbers;
}

}  // namespace

DownloadProgress::DownloadProgress(std::ostream& terminal, std::string label, OpenLine::Width width)
    : m_line(terminal, std::move(label), width)
{
}

DownloadProgress::~DownloadProgress()
{
    const std::scoped_lock lock(m_mutex);
    // m_line is a member, destroyed only after this body, so it can still be drawn on here.
    if (m_changed)
        Draw(true);
}

void DownloadProgress::AlbumPageFetched(bool fetched)
{
    if (!fetched)
        return;
    const std::scoped_lock lock(m_mutex);
    if (m_line.IsOpen())
        m_line.Draw(WaitLine(), true, true);  // over the album page's pause
    else
        m_line.WriteLine(WaitLine());
}

void DownloadProgress::PagePaused(int place)
{
    const std::scoped_lock lock(m_mutex);
    // The album page is no song and has no number to list, so its pause is drawn directly and kept
    // out of m_pausing.
    if (place == kAlbumPage) {
        m_line.Draw(messages::Tr("(pausing)"), true, false);
        return;
    }
    m_pausing.insert(place);
    Draw(true);
}

void DownloadProgress::SongFinished(int place, int, const SongEntry*)
{
    const std::scoped_lock lock(m_mutex);
    // Most songs were never pausing; only when one leaves the set does the line's text change
    // here.
    if (m_pausing.erase(place) > 0)
        Draw(true);
}

void DownloadProgress::RetryScheduled(int place, int, int)
{
    const std::scoped_lock lock(m_mutex);
    if (m_pausing.erase(place) > 0)
        Draw(true);
}

void DownloadProgress::SongStarted(int, int count)
{
    const std::scoped_lock lock(m_mutex);
    m_songCount = count;
    Draw(false);
}

void DownloadProgress::SongSkipped(int, int count)
{
    const std::scoped_lock lock(m_mutex);
    m_songCount = count;
    ++m_saved;
    // An archived song is counted as saved but never begun, so Line takes it out of the songs
    // still to fetch.
    ++m_archived;
    Draw(false);
}

void DownloadProgress::FileLength(int place, std::optional<std::uint64_t> total, std::uint64_t kept)
{
    const std::scoped_lock lock(m_mutex);
    // The same file may be announced again with another length; its earlier figures go first, or
    // it would count twice in m_begun and the sums.
    ForgetFile(place);
    if (total) {
        m_lengths[place] = *total;
        m_knownBytes += *total;
        ++m_begun;
        m_lengthUnknown.erase(place);
    } else {
        // One file in this set is enough to hide the time left, until its length is told or it
        // ends.
        m_lengthUnknown.insert(place);
    }
    m_kept[place] = kept;
    m_keptBytes += kept;
    Draw(false);
}

void DownloadProgress::ForgetFile(int place)
{
    // Only files under way are found here; once Ended has erased a place, its share of the sums is
    // final.
    if (const auto length = m_lengths.find(place); length != m_lengths.end()) {
        m_knownBytes -= length->second;
        --m_begun;
        m_lengths.erase(length);
    }
    if (const auto kept = m_kept.find(place); kept != m_kept.end()) {
        m_keptBytes -= kept->second;
        m_kept.erase(kept);
    }
}

void DownloadProgress::Received(std::uint64_t bytes)
{
    const std::scoped_lock lock(m_mutex);
    m_received += bytes;
    Draw(false);
}

void DownloadProgress::Retrying(int place, int)
{
    const std::scoped_lock lock(m_mutex);
    m_retrying.insert(place);
    Draw(true);
}

void DownloadProgress::Waiting(int place, std::chrono::seconds wait)
{
    const std::scoped_lock lock(m_mutex);
    // Kept as a point in time, so each redraw works out what remains; a later wait for the same
    // file replaces it.
    m_waitingUntil[place] = Clock::now() + wait;
    Draw(true);
}

void DownloadProgress::Ended(int place, bool saved)
{
    const std::scoped_lock lock(m_mutex);
    m_retrying.erase(place);
    m_waitingUntil.erase(place);
    m_lengthUnknown.erase(place);
    // The file's length and kept bytes stay in the sums: what is left counts them as done.
    m_lengths.erase(place);
    m_kept.erase(place);
    // A file that failed loses its marks on the line like a saved one, but does not raise the
    // count.
    m_saved += saved ? 1 : 0;
    Draw(false);
}

void DownloadProgress::WriteAbove(std::string_view line)
{
    const std::scoped_lock lock(m_mutex);
    // One lock spans both steps, so no other thread can draw between the line above and the
    // redraw.
    if (m_line.WriteAbove(line))
        Draw(true);
}

void DownloadProgress::Draw(bool now)
{
    const Clock::time_point time = Clock::now();
    // Set before the throttle check: a redraw skipped below leaves it true, which tells the
    // destructor that a last draw is due.
    m_changed = true;
    if (!now && time - m_drawn < kRedrawEvery)
        return;
    m_drawn = time;
    m_changed = false;
    m_line.Draw(Line(), true, false);
}

std::string DownloadProgress::Line() const
{
    using messages::Format;
    using messages::Tr;
    std::string line = (m_archived > 0 ? Format(Tr("saved %d/%d (%d archived)"), m_saved, m_songCount, m_archived)
                                       : Format(Tr("saved %d/%d"), m_saved, m_songCount)) +
                       "  " + Mebibytes(static_cast<double>(m_received));
    const double seconds = std::chrono::duration<double>(Clock::now() - m_started).count();
    // The mean rate since this display was made, not the current speed; the check avoids dividing
    // by zero at the very start.
    const double rate = seconds > 0 ? static_cast<double>(m_received) / seconds : 0;
    line += "  " + Mebibytes(rate) + "/s";
    // What is left: the rest of the files begun, and for the others the mean length of those.
    if (m_begun > 0 && m_lengthUnknown.empty() && rate > 0) {
        const double mean = static_cast<double>(m_knownBytes) / m_begun;
        // With 11 songs, 1 archived and 2 begun that total 10 MiB, the mean is 5 MiB and 8 are not
        // begun. If 1 MiB was kept and 3 MiB received, 10 - 4 + 40 = 46 MiB are left, which at 2
        // MiB/s shows as "0:23".
        const int notBegun = std::max(0, m_songCount - m_archived - m_begun);
        const double left =
            static_cast<double>(m_knownBytes) - static_cast<double>(m_keptBytes + m_received) + mean * notBegun;
        // The sum is done in double because it can drop below zero, where unsigned numbers would
        // wrap round; a negative rest shows as "0:00".
        line += "  " + Format(Tr("%s left"), Duration(std::max(0.0, left) / rate).c_str());
    }
    if (!m_retrying.empty())
        line += "  " + Format(Tr("retrying %s"), SongNumbers(m_retrying).c_str());
    if (!m_pausing.empty())
        line += "  " + Format(Tr("pausing %s"), SongNumbers(m_pausing).c_str());
    const Clock::time_point now = Clock::now();
    for (const auto& [place, until] : m_waitingUntil) {
        // A wait that has run out is passed over here and stays in the map until the file ends. No
        // timer redraws the line, so the countdown moves only when some callback draws.
        if (until > now)
            line += "  " + Format(Tr("waiting %d %s"), place + 1,
                                  Duration(std::chrono::duration<double>(until - now).count()).c_str());
    }
    return line;
}

}  // namespace cli
