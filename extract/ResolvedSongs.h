#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <iterator>
#include <string>
#include <vector>

struct SongEntry;

// The resolved songs of an album job, in the order they were added, each kept as its texts one
// after another in blocks of a shelf, in UTF-8, rather than as an entry of five UTF-16 strings of
// its own: for a long album the entries would be the largest thing the job keeps. Reading a song
// makes its entry again, code unit for code unit as it was added (a song whose texts would not
// come back whole from UTF-8, a lone surrogate in one, keeps them as their UTF-16 units).
class ResolvedSongs {
public:
    class const_iterator {
    public:
        using iterator_category = std::input_iterator_tag;
        using value_type = SongEntry;
        using difference_type = std::ptrdiff_t;
        using pointer = void;
        using reference = SongEntry;

        const_iterator(const ResolvedSongs& songs, std::size_t index) : m_songs(&songs), m_index(index) {}
        SongEntry operator*() const;
        const_iterator& operator++()
        {
            ++m_index;
            return *this;
        }
        bool operator==(const const_iterator& other) const { return m_index == other.m_index; }

    private:
        const ResolvedSongs* m_songs;
        std::size_t m_index;
    };

    ResolvedSongs() = default;
    ResolvedSongs(std::initializer_list<SongEntry> songs);
    ResolvedSongs(const std::vector<SongEntry>& songs);  // NOLINT(google-explicit-constructor): a list is a list

    void push_back(const SongEntry& song);
    std::size_t size() const { return m_songs.size(); }
    bool empty() const { return m_songs.empty(); }
    SongEntry operator[](std::size_t index) const;
    SongEntry back() const;
    // The place of the song at `index`, without making its entry.
    int Place(std::size_t index) const { return m_songs[index].place; }
    // Puts the songs from index `first` on in the order of their places (SongEntry::nPlace): songs
    // resolved on several threads come as they end.
    void SortByPlace(std::size_t first);
    const_iterator begin() const { return {*this, 0}; }
    const_iterator end() const { return {*this, size()}; }

private:
    // strNumber, strId, strName, strPageUrl and strLink, in that order.
    static constexpr std::size_t kTexts = 5;
    struct Kept {
        std::int32_t place;
        std::uint32_t block;
        std::uint32_t start;
        std::array<std::uint32_t, kTexts> lengths;  // in bytes
        bool utf8;  // else the texts' UTF-16 units, as bytes
    };

    std::vector<std::string> m_blocks;
    std::vector<Kept> m_songs;
};
