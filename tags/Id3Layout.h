#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

// What an ID3v2 tag's own bytes say of it, read without TagLib: the plan checks TagLib's reading
// against them, since a tag whose size or frames TagLib misreads would be written over the audio
// or lose its frames.
namespace tags {

inline constexpr std::size_t kId3HeaderBytes = 10;

struct Id3Header {
    unsigned version = 0;  // 2, 3 or 4
    unsigned char flags = 0;
    std::uint64_t bodyBytes = 0;  // after the header, without a footer
    std::uint64_t tagBytes = 0;  // the whole tag: its header, body and footer

    bool Unsynchronised() const { return (flags & 0x80) != 0; }
    bool HasExtendedHeader() const { return (flags & 0x40) != 0; }
    bool HasFooter() const { return version == 4 && (flags & 0x10) != 0; }
};

// The header `bytes` start with; none unless they start with "ID3", a version from 2 to 4 and a
// size of four 7-bit bytes.
std::optional<Id3Header> ReadId3Header(std::string_view bytes);

// The frames of the whole tag `tag`, counted along their headers' sizes up to its padding; none
// when the body does not read as frames followed by zeros (a frame past its end, an extended
// header past it, bytes after the padding, a compressed ID3v2.2 tag).
std::optional<std::size_t> CountId3Frames(std::string_view tag);

}  // namespace tags
