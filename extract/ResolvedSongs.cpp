/*
 * Packs each song's five texts end to end into large shared strings and keeps a small record of
 * where they lie. push_back writes the texts and operator[] reads them back, so both must go
 * through the fields in the same order. Sorting moves the records alone; the texts stay where they
 * were written.
 */
#include "extract/ResolvedSongs.h"

#include <algorithm>
#include <cstring>
#include <string_view>

#include "extract/AlbumJob.h"
#include "text/Utf8.h"

namespace {

// A block's bytes: large enough that a block holds hundreds of songs, small enough that the room
// left unused in the last one is nothing beside them.
constexpr std::size_t kBlockBytes = 64 * 1024;

std::string Units(const std::u16string& text)
{
    return std::string(reinterpret_cast<const char*>(text.data()), text.size() * sizeof(char16_t));
}

std::u16string FromUnits(std::string_view bytes)
{
    std::u16string text(bytes.size() / sizeof(char16_t), u'\0');
    std::memcpy(text.data(), bytes.data(), text.size() * sizeof(char16_t));
    return text;
}

}  // namespace

ResolvedSongs::ResolvedSongs(std::initializer_list<SongEntry> songs) : ResolvedSongs(std::vector<SongEntry>(songs)) {}

ResolvedSongs::ResolvedSongs(const std::vector<SongEntry>& songs)
{
    for (const SongEntry& song : songs)
        push_back(song);
}

void ResolvedSongs::push_back(const SongEntry& song)
{
    const std::array<const std::u16string*, kTexts> texts = {&song.strNumber, &song.strId, &song.strName,
                                                             &song.strPageUrl, &song.strLink};
    std::array<std::string, kTexts> bytes;
    // One flag covers the whole song: the first text that does not survive the round trip ends the
    // loop, and all five are then stored as UTF-16 units. A three-letter ASCII name takes 3 bytes
    // in UTF-8 and 6 that way.
    bool utf8 = true;
    for (std::size_t text = 0; text < kTexts && utf8; ++text) {
        bytes[text] = text::ToUtf8(*texts[text]);
        utf8 = text::FromUtf8(bytes[text]) == *texts[text];
    }
    std::size_t size = 0;
    for (std::size_t text = 0; text < kTexts; ++text) {
        if (!utf8)
            bytes[text] = Units(*texts[text]);
        size += bytes[text].size();
    }
    // A song's texts stand in one block; a song larger than a block gets one of its own size.
    if (m_blocks.empty() || m_blocks.back().capacity() - m_blocks.back().size() < size)
        m_blocks.emplace_back().reserve(std::max(size, kBlockBytes));
    std::string& block = m_blocks.back();
    Kept kept{.place = song.nPlace,
              .block = static_cast<std::uint32_t>(m_blocks.size() - 1),
              .start = static_cast<std::uint32_t>(block.size()),
              .lengths = {},
              .utf8 = utf8};
    for (std::size_t text = 0; text < kTexts; ++text) {
        kept.lengths[text] = static_cast<std::uint32_t>(bytes[text].size());
        block += bytes[text];
    }
    m_songs.push_back(kept);
}

SongEntry ResolvedSongs::operator[](std::size_t index) const
{
    // `index` must be below size(); it is not checked.
    const Kept& kept = m_songs[index];
    const std::string_view block = m_blocks[kept.block];
    SongEntry song;
    song.nPlace = kept.place;
    const std::array<std::u16string*, kTexts> texts = {&song.strNumber, &song.strId, &song.strName, &song.strPageUrl,
                                                       &song.strLink};
    // Only the first text's start is stored; the others follow from adding up the lengths. Lengths
    // 2, 17 and 5 from start 100 put the texts at 100, 102 and 119.
    std::size_t start = kept.start;
    for (std::size_t text = 0; text < kTexts; ++text) {
        const std::string_view bytes = block.substr(start, kept.lengths[text]);
        *texts[text] = kept.utf8 ? text::FromUtf8(bytes) : FromUnits(bytes);
        start += kept.lengths[text];
    }
    return song;
}

SongEntry ResolvedSongs::back() const
{
    // Needs at least one song, since size() - 1 wraps round at zero.
    return (*this)[size() - 1];
}

void ResolvedSongs::SortByPlace(std::size_t first)
{
    // `first` may be at most size(). Songs of equal place may end up in either order, as std::sort
    // is not stable.
    std::sort(m_songs.begin() + static_cast<std::ptrdiff_t>(first), m_songs.end(),
              [](const Kept& one, const Kept& other) { return one.place < other.place; });
}

SongEntry ResolvedSongs::const_iterator::operator*() const
{
    return (*m_songs)[m_index];
}
