#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

// The tags a saved song's file carries for a music library, which sorts and groups by them rather
// than by file names: the song's title, its number in the album and the album's title, in the
// ID3v2 tag at the start of an MP3 file, read and rendered with TagLib. TagLib never writes to the
// file here: the tag comes back as bytes, and the saver puts them in place (download::NewHead).
namespace tags {

struct SongTags {
    std::u16string title;  // the song's name
    int number = 0;  // its place in the album, from 1
    int count = 0;  // the album's songs
    std::optional<std::u16string> album;  // the album's title, when its page has one
    int version = 4;  // ID3v2's major version: 4 (text in UTF-8), or 3 (text in UTF-16)
};

// The tag the file is to start with, in place of its first `replaced` bytes (its own ID3v2 tag,
// or none).
struct NewTag {
    std::string bytes;
    std::uint64_t replaced = 0;
};

struct TagPlan {
    std::optional<NewTag> tag;  // none: the file stays as it is
    std::string note;  // why a file stays untagged, for the user; empty when it has every tag already
};

// The ID3v2 tag for the whole MP3 file at `path`: the file's own frames kept as they are, and of
// TIT2 (the title), TRCK ("3/11") and TALB (the album) those it lacks added, control characters
// as blanks. ID3v2 of the tags' version, or 2.3 when the file's own tag is 2.3, so that its frames
// keep their form; in 2.3 the text is UTF-16 with a byte order mark, the one Unicode form it has.
// A file that TagLib does not take for MP3, that it cannot read, or whose ID3v2 tag does not
// stand at its start or that TagLib cannot read whole (its bytes walked frame by frame say more
// than TagLib would write back: see tags/Id3Layout.h) gets no tag and a note. The tag is padded so that it grows the file by a
// multiple of `blockBytes` (the file system's block, when it is at most kLargestPaddedBlock), for
// the saver to insert it without moving the audio after it.
TagPlan PlanTags(const std::filesystem::path& path, const SongTags& tags, std::uint64_t blockBytes = 0);

// Blocks larger than this (a network file system's, say) are not worth a tag's padding.
inline constexpr std::uint64_t kLargestPaddedBlock = 64 * 1024;

}  // namespace tags
