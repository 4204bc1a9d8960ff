#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace cli {

// What a song's fields are filled in with.
struct NameValues {
    int number = 0;  // from 1
    int songCount = 0;
    std::u16string_view name{};
    std::u16string_view link{};  // {ext} is its extension without the dot
    std::u16string_view id{};
    std::u16string_view album{};  // the album's title, else its id
    std::u16string_view albumId{};
};

// -o, --output: the path of each song's file below the download folder, "/" making folders. Each
// field's value is made safe as a song's name is (never a folder of its own; with `portable`, in
// the form FAT, exFAT and NTFS take), and the values are cut, never a character split, so that
// every folder fits 255 bytes and the file's own name 255 with a suffix (download::
// kMaxFinalNameBytes); the literal text stays whole.
class NameTemplate {
public:
    // Throws UsageError naming the template: an unknown field, a brace that is not closed or
    // opened, a template that could leave the folder (absolute, an empty, "." or ".." part), one
    // that gives every song the same name (none of {number}, {name} and {id}), or literal text
    // that alone fills a part.
    explicit NameTemplate(std::string_view text);

    // The path's parts, the file's name last.
    std::vector<std::string> Fill(const NameValues& values, bool portable) const;
    // How many of the leading folders hold no field of a song's own, the album's folders: the
    // same for every song of an album.
    std::size_t AlbumFolders() const;

private:
    enum class Field { Number, Count, Name, Ext, Id, Album, AlbumId };
    struct Piece {
        std::string literal{};  // when not a field
        std::optional<Field> field{};
    };
    using Part = std::vector<Piece>;

    static std::string ValueOf(Field field, const NameValues& values);
    static std::string FilledPart(const Part& part, const NameValues& values, std::size_t limit, bool portable);

    std::vector<Part> m_parts;
};

}  // namespace cli
