#include "extract/ResolvedSongs.h"

#include <algorithm>

#include "extract/AlbumJob.h"

namespace {

// A block's code units: large enough that a block holds hundreds of songs, small enough that the
// room left unused in the last one is nothing beside them.
constexpr std::size_t kBlockUnits = 32 * 1024;

}  // namespace

ResolvedSongs::ResolvedSongs(std::initializer_list<SongEntry> songs)
{
    for (const SongEntry& song : songs)
        push_back(song);
}

ResolvedSongs::ResolvedSongs(const std::vector<SongEntry>& songs)
{
    for (const SongEntry& song : songs)
        push_back(song);
}

void ResolvedSongs::push_back(const SongEntry& song)
{
    const std::array<const std::u16string*, kTexts> texts = {&song.strNumber, &song.strId, &song.strName,
                                                             &song.strPageUrl, &song.strLink};
    std::size_t units = 0;
    for (const std::u16string* text : texts)
        units += text->size();
    // A song's texts stand in one block; a song larger than a block gets one of its own size.
    if (m_blocks.empty() || m_blocks.back().capacity() - m_blocks.back().size() < units)
        m_blocks.emplace_back().reserve(std::max(units, kBlockUnits));
    std::u16string& block = m_blocks.back();
    Kept kept{.place = song.nPlace,
              .block = static_cast<std::uint32_t>(m_blocks.size() - 1),
              .start = static_cast<std::uint32_t>(block.size()),
              .lengths = {}};
    for (std::size_t text = 0; text < kTexts; ++text) {
        kept.lengths[text] = static_cast<std::uint32_t>(texts[text]->size());
        block += *texts[text];
    }
    m_songs.push_back(kept);
}

SongEntry ResolvedSongs::operator[](std::size_t index) const
{
    const Kept& kept = m_songs[index];
    const std::u16string& block = m_blocks[kept.block];
    SongEntry song;
    song.nPlace = kept.place;
    const std::array<std::u16string*, kTexts> texts = {&song.strNumber, &song.strId, &song.strName, &song.strPageUrl,
                                                       &song.strLink};
    std::size_t start = kept.start;
    for (std::size_t text = 0; text < kTexts; ++text) {
        texts[text]->assign(block, start, kept.lengths[text]);
        start += kept.lengths[text];
    }
    return song;
}

SongEntry ResolvedSongs::back() const
{
    return (*this)[size() - 1];
}

void ResolvedSongs::SortByPlace(std::size_t first)
{
    std::sort(m_songs.begin() + static_cast<std::ptrdiff_t>(first), m_songs.end(),
              [](const Kept& one, const Kept& other) { return one.place < other.place; });
}

SongEntry ResolvedSongs::const_iterator::operator*() const
{
    return (*m_songs)[m_index];
}
