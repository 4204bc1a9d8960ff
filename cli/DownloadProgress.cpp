#include "cli/DownloadProgress.h"

#include <cstdio>
#include <numeric>

#include "cli/TerminalText.h"
#include "messages/Translate.h"
#include "text/Utf8.h"

namespace cli {
namespace {

constexpr auto kRedrawEvery = std::chrono::milliseconds(200);

std::string Mebibytes(double bytes)
{
    char text[32];
    std::snprintf(text, sizeof text, "%.1f MiB", bytes / (1024.0 * 1024.0));
    return text;
}

std::string Duration(double seconds)
{
    const auto whole = static_cast<long long>(seconds + 0.5);
    char text[32];
    std::snprintf(text, sizeof text, "%lld:%02lld", whole / 60, whole % 60);
    return text;
}

}  // namespace

DownloadProgress::DownloadProgress(std::ostream& terminal, std::string label) : m_line(terminal, std::move(label)) {}

void DownloadProgress::AlbumPageFetched(bool fetched)
{
    if (fetched)
        m_line.WriteLine(WaitLine());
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
    ++m_archived;
    Draw(false);
}

void DownloadProgress::FileLength(int place, std::optional<std::uint64_t> total, std::uint64_t kept)
{
    const std::scoped_lock lock(m_mutex);
    if (total) {
        m_lengths[place] = *total;
        m_lengthUnknown.erase(place);
    } else {
        m_lengths.erase(place);
        m_lengthUnknown.insert(place);
    }
    m_kept[place] = kept;
    Draw(false);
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
    m_waitingUntil[place] = Clock::now() + wait;
    Draw(true);
}

void DownloadProgress::Ended(int place, bool saved)
{
    const std::scoped_lock lock(m_mutex);
    m_retrying.erase(place);
    m_waitingUntil.erase(place);
    m_lengthUnknown.erase(place);
    m_saved += saved ? 1 : 0;
    Draw(true);
}

void DownloadProgress::WriteAbove(std::string_view line)
{
    const std::scoped_lock lock(m_mutex);
    if (m_line.WriteAbove(line))
        Draw(true);
}

void DownloadProgress::Draw(bool now)
{
    const Clock::time_point time = Clock::now();
    if (!now && time - m_drawn < kRedrawEvery)
        return;
    m_drawn = time;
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
    const double rate = seconds > 0 ? static_cast<double>(m_received) / seconds : 0;
    line += "  " + Mebibytes(rate) + "/s";
    // What is left: the rest of the files begun, and for the others the mean length of those.
    if (!m_lengths.empty() && m_lengthUnknown.empty() && rate > 0) {
        const std::uint64_t known =
            std::accumulate(m_lengths.begin(), m_lengths.end(), std::uint64_t{0},
                            [](std::uint64_t sum, const auto& file) { return sum + file.second; });
        const std::uint64_t kept =
            std::accumulate(m_kept.begin(), m_kept.end(), std::uint64_t{0},
                            [](std::uint64_t sum, const auto& file) { return sum + file.second; });
        const double mean = static_cast<double>(known) / static_cast<double>(m_lengths.size());
        const int notBegun = std::max(0, m_songCount - m_archived - static_cast<int>(m_lengths.size()));
        const double left = static_cast<double>(known) - static_cast<double>(kept + m_received) + mean * notBegun;
        line += "  " + Format(Tr("%s left"), Duration(std::max(0.0, left) / rate).c_str());
    }
    if (!m_retrying.empty()) {
        std::string places;
        for (const int place : m_retrying)
            places += (places.empty() ? "" : ", ") + std::to_string(place + 1);
        line += "  " + Format(Tr("retrying %s"), places.c_str());
    }
    const Clock::time_point now = Clock::now();
    for (const auto& [place, until] : m_waitingUntil) {
        if (until > now)
            line += "  " + Format(Tr("waiting %d %s"), place + 1,
                                  Duration(std::chrono::duration<double>(until - now).count()).c_str());
    }
    return line;
}

}  // namespace cli
