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

// Version 1's seed is the address's alone, so that the files of every song stay as they were.
std::uint64_t SeedOf(std::string_view address, int version)
{
    return version == 1 ? Fnv1a(address) : Fnv1a(std::string(address) + "#" + std::to_string(version));
}

}  // namespace

SongFile::SongFile(std::string_view address, std::size_t size, int version)
    : m_seed(SeedOf(address, version)), m_size(size), m_version(version)
{
}

std::string SongFile::Bytes(std::size_t first, std::size_t length) const
{
    const std::size_t end = first + std::min(length, m_size - std::min(first, m_size));
    std::string bytes;
    bytes.reserve(end - std::min(first, end));
    std::uint64_t block = 0;
    std::uint64_t blockBytes = SplitMix64(m_seed, block);
    for (std::size_t at = first; at < end; ++at) {
        const std::size_t inFrame = at % kMp3FrameBytes;
        if (inFrame < kFrameHeader.size())
            bytes.push_back(kFrameHeader[inFrame]);
        else if (inFrame < kFrameHeader.size() + kSideInformationBytes)
            bytes.push_back('\0');
        else {
            if (at / kBlockBytes != block) {
                block = at / kBlockBytes;
                blockBytes = SplitMix64(m_seed, block);
            }
            bytes.push_back(static_cast<char>(blockBytes >> (at % kBlockBytes * 8)));
        }
    }
    return bytes;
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
