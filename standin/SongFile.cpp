#include "standin/SongFile.h"

#include <algorithm>
#include <array>
#include <cstdio>

namespace standin {
namespace {

constexpr std::array<char, 4> kFrameHeader = {'\xFF', '\xFB', '\x90', '\xC0'};
constexpr std::size_t kSideInformationBytes = 17;
constexpr std::size_t kBlockBytes = 8;

std::uint64_t Fnv1a(std::string_view text)
{
    std::uint64_t hash = 0xcbf29ce484222325;
    for (const char c : text) {
        hash ^= static_cast<unsigned char>(c);
        hash *= 0x100000001b3;
    }
    return hash;
}

// SplitMix64's output for the state `seed` reaches after `count + 1` steps.
std::uint64_t SplitMix64(std::uint64_t seed, std::uint64_t count)
{
    std::uint64_t z = seed + (count + 1) * 0x9e3779b97f4a7c15;
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9;
    z = (z ^ (z >> 27)) * 0x94d049bb133111eb;
    return z ^ (z >> 31);
}

constexpr std::array<char, 7> kAdtsHeader = {'\xFF', '\xF1', '\x50', '\x40', '\x34', '\x3F', '\xFC'};

// `value` in four bytes, big-endian, seven bits each when `synchsafe` (ID3v2.4's frame sizes and
// every tag size), else eight (ID3v2.3's frame sizes).
std::string SizeBytes(std::size_t value, bool synchsafe)
{
    const int bits = synchsafe ? 7 : 8;
    std::string bytes;
    for (int shift = 3 * bits; shift >= 0; shift -= bits)
        bytes.push_back(static_cast<char>((value >> shift) & ((1U << bits) - 1)));
    return bytes;
}

// A text frame in ISO-8859-1 (encoding 0), which both versions take.
std::string TextFrame(const char* id, std::string_view text, bool version4)
{
    const std::string data = '\0' + std::string(text);
    return std::string(id) + SizeBytes(data.size(), version4) + std::string(2, '\0') + data;
}

// The host's own tag, with 64 bytes of padding as taggers leave it.
std::string HostTag(FileContent content)
{
    const bool version4 = content == FileContent::Id3v24;
    std::string frames = TextFrame("TIT2", kHostTitle, version4) + TextFrame("TPE1", kHostArtist, version4);
    if (version4)
        frames += TextFrame("TRCK", kHostTrack, true) + TextFrame("TALB", kHostAlbum, true);
    frames += std::string(64, '\0');
    return std::string("ID3") + (version4 ? '\4' : '\3') + std::string(2, '\0') + SizeBytes(frames.size(), true) +
           frames;
}

// Version 1's seed is the address's alone, so that the files of every song stay as they were.
std::uint64_t SeedOf(std::string_view address, int version)
{
    return version == 1 ? Fnv1a(address) : Fnv1a(std::string(address) + "#" + std::to_string(version));
}

}  // namespace

SongFile::SongFile(std::string_view address, std::size_t size, int version, FileContent content)
    : m_seed(SeedOf(address, version)), m_size(size), m_version(version), m_content(content),
      m_tag(content == FileContent::Id3v23 || content == FileContent::Id3v24 ? HostTag(content) : "")
{
}

std::string SongFile::Bytes(std::size_t first, std::size_t length) const
{
    const std::size_t end = first + std::min(length, m_size - std::min(first, m_size));
    std::string bytes;
    bytes.reserve(end - std::min(first, end));
    std::uint64_t block = 0;
    std::uint64_t blockBytes = SplitMix64(m_seed, block);
    for (std::size_t at = first; at < end; ++at)
        bytes.push_back(at < m_tag.size() ? m_tag[at] : FrameByte(at - m_tag.size(), block, blockBytes));
    return bytes;
}

// Byte `at` of the frames; `block` and `blockBytes` carry the last block of SplitMix64 made.
char SongFile::FrameByte(std::size_t at, std::uint64_t& block, std::uint64_t& blockBytes) const
{
    const std::size_t inFrame = at % kMp3FrameBytes;
    if (m_content == FileContent::Aac)
        return inFrame < kAdtsHeader.size() ? kAdtsHeader[inFrame] : '\0';
    if (inFrame < kFrameHeader.size())
        return kFrameHeader[inFrame];
    if (inFrame < kFrameHeader.size() + kSideInformationBytes)
        return '\0';
    if (at / kBlockBytes != block) {
        block = at / kBlockBytes;
        blockBytes = SplitMix64(m_seed, block);
    }
    return static_cast<char>(blockBytes >> (at % kBlockBytes * 8));
}

std::string SongFile::ETag() const
{
    std::array<char, 48> tag{};
    std::snprintf(tag.data(), tag.size(), "\"%016llx-%llx\"", static_cast<unsigned long long>(m_seed),
                  static_cast<unsigned long long>(m_size));
    return tag.data();
}

const char* SongFile::LastModified() const
{
    return m_version == 1 ? kSongFileDate : kChangedSongFileDate;
}

std::string SongFileBytes(const Song& song, int version)
{
    const SongFile file(song, version);
    return file.Bytes(0, file.Size());
}

}  // namespace standin
