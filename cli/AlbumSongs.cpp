/*
 * Answers what became of each song by joining the job's record with the optional map of saves,
 * keyed by place. File is the base of the saving questions: Unsaved asks it, UnsavedCount and
 * Failed ask Unsaved, and Status asks UnsavedCount. Without the map nothing counts as unsaved.
 */
#include "cli/AlbumSongs.h"

#include <algorithm>

#include "cli/CliOutput.h"

namespace cli {

AlbumSongs::AlbumSongs(AlbumResult result, std::optional<std::map<int, SavedSong>> saved)
    : m_result(std::move(result)), m_saved(std::move(saved))
{
}

bool AlbumSongs::Unsaved(int place) const
{
    // Meant for places of resolved songs: with a map, a place the job failed or skipped has no
    // saved file either and would give true.
    return m_saved && File(place) == nullptr;
}

const SavedSong* AlbumSongs::File(int place) const
{
    if (!m_saved)
        return nullptr;
    const auto found = m_saved->find(place);
    return found == m_saved->end() || !found->second.saved ? nullptr : &found->second;
}

std::size_t AlbumSongs::UnsavedCount() const
{
    std::size_t count = 0;
    const ResolvedSongs& songs = Job().songs;
    for (std::size_t index = 0; m_saved && index < songs.size(); ++index)
        count += Unsaved(songs.Place(index)) ? 1 : 0;
    return count;
}

std::vector<std::int32_t> AlbumSongs::Failed() const
{
    // A copy, so the job's own list stays as it was: places 2 and 6 failed and 4 unsaved give 2,
    // 4, 6 after the sort.
    std::vector<std::int32_t> failed = Job().failed;
    const ResolvedSongs& songs = Job().songs;
    for (std::size_t index = 0; index < songs.size(); ++index) {
        if (Unsaved(songs.Place(index)))
            failed.push_back(songs.Place(index));
    }
    std::sort(failed.begin(), failed.end());
    return failed;
}

void AlbumSongs::ForEachNotSaved(const std::function<void(int place, const std::string& reason)>& note) const
{
    if (!m_saved)
        return;
    for (const auto& [place, song] : *m_saved) {
        if (!song.saved)
            note(place, song.reason);
    }
}

std::filesystem::path AlbumSongs::FirstSavedFolder(const std::filesystem::path& fallback) const
{
    if (!m_saved)
        return fallback;
    // The map is ordered by place, so this finds the lowest saved place, whichever song finished
    // first.
    const auto first =
        std::find_if(m_saved->begin(), m_saved->end(), [](const auto& song) { return song.second.saved; });
    return first == m_saved->end() ? fallback : first->second.path.parent_path();
}

ExitStatus AlbumSongs::Status() const
{
    // Only Success is lowered below; NoAlbum stays, whatever the map holds.
    const ExitStatus status = StatusOf(m_result);
    // A song not saved fails as a song without a link does.
    if (status == ExitStatus::Success && UnsavedCount() > 0)
        return ExitStatus::SomeFailed;
    return status;
}

}  // namespace cli
