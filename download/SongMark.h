#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace download {

// What a song's final file keeps of the song it was saved as, as a user extended attribute, so
// that a later run knows the file for that song's without asking for the song's page. Texts are
// UTF-8, as the song page gave them; `size` is the file's length when it was marked, so that a
// file written over since is not taken for the song's.
struct SongMark {
    std::string id;
    std::string name;
    std::string link;
    std::uint64_t size = 0;

    bool operator==(const SongMark&) const = default;
};

// The mark as it is kept: "sorvane-song 1\n", then each field as "FIELD LENGTH\n" and its bytes
// and "\n" (id, name, link), then "size N\n": any bytes fit.
std::string FormatSongMark(const SongMark& mark);
// The mark FormatSongMark wrote; none for anything else (another version, a field missing, out of
// order, longer or shorter than it says, bytes left over).
std::optional<SongMark> ParseSongMark(std::string_view bytes);

// Marks the regular file `file` (a link is not followed) as the song `id`, `name`, `link`, with
// its length now. Where the file system keeps no attributes, nothing is kept: a later run then asks
// for the song's page as it would without a mark.
void MarkSongFile(const std::filesystem::path& file, std::string_view id, std::string_view name,
                  std::string_view link);
// The mark of the regular file `file`, a link not followed; none when it has none, cannot be read,
// or was made for a file of another length.
std::optional<SongMark> ReadSongMark(const std::filesystem::path& file);

}  // namespace download
