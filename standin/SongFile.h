#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "standin/Catalogue.h"

namespace standin {

// MPEG-1 Layer III, 128 kbit/s, 44.1 kHz, mono: each frame is 144 * 128000 / 44100 bytes.
inline constexpr std::size_t kMp3FrameBytes = 417;

// The Last-Modified date of every file, and of the version 2 a file that changes becomes.
inline constexpr const char* kSongFileDate = "Wed, 17 Aug 2011 08:00:00 GMT";
inline constexpr const char* kChangedSongFileDate = "Thu, 18 Aug 2011 08:00:00 GMT";

// A song file's bytes, made up from its address so that any byte of it can be computed on its own
// and the same address always gives the same file. It is MP3 frames back to back, the last one cut
// where the size ends: each frame a 4-byte header (0xFF 0xFB 0x90 0xC0), 17 bytes of side
// information of zeros, which tell a decoder the frame is silent, then main data that a decoder
// skips: bytes of SplitMix64 seeded with the 64-bit FNV-1a hash of the address (for version 2,
// of the address and "#2"), 8 bytes (least significant first) for each 8 positions of the file, so
// that two files, or two versions of one, differ almost everywhere.
// Version 1 is the file every song has; version 2 is what a file that changes becomes (the file
// scenario "changes"): the same size, other bytes, another entity tag and date.
// A file of other content (FileContent) starts with its ID3v2 tag (kHostTitle and the rest), the
// frames following within the same size, or is made of ADTS frames of AAC (header 0xFF 0xF1 0x50
// 0x40 0x34 0x3F 0xFC, then zeros): no MP3 frame header anywhere.
class SongFile {
public:
    SongFile(std::string_view address, std::size_t size, int version = 1, FileContent content = FileContent::Mp3);
    // The file the stand-in serves at the song's address.
    explicit SongFile(const Song& song, int version = 1) : SongFile(song.file, song.fileSize, version, song.fileContent)
    {
    }

    std::size_t Size() const { return m_size; }
    // Bytes `first` to `first + length`, cut at the end of the file.
    std::string Bytes(std::size_t first, std::size_t length) const;
    // A strong entity tag, quotes included, that changes with the address, the size and the version.
    std::string ETag() const;
    // kSongFileDate for version 1, kChangedSongFileDate for version 2.
    const char* LastModified() const;

private:
    char FrameByte(std::size_t at, std::uint64_t& block, std::uint64_t& blockBytes) const;

    std::uint64_t m_seed;
    std::size_t m_size;
    int m_version;
    FileContent m_content;
    std::string m_tag;  // the file's own ID3v2 tag, before its frames
};

// What the host's own tags say (FileContent::Id3v23 and Id3v24), ASCII.
inline constexpr const char* kHostTitle = "Host title";
inline constexpr const char* kHostArtist = "Host artist";
inline constexpr const char* kHostTrack = "9/9";  // Id3v24 only
inline constexpr const char* kHostAlbum = "Host album";  // Id3v24 only

// The whole file the stand-in serves at `song`'s address, version 1 unless said, for tests that
// check what a client saved.
std::string SongFileBytes(const Song& song, int version = 1);

}  // namespace standin
