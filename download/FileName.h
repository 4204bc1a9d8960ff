#pragma once

#include <string>
#include <string_view>

namespace download {

// The name a song's file is saved under, UTF-8: "07. NAME.EXT", the number with zeros in front as
// wide as the album's song count, EXT the link's extension. "/", "\" and control characters become
// "_", and the name is cut to 255 bytes (the common Linux file systems' limit) without splitting a
// character, the number and the extension kept whole where they fit. The number in front means
// the name is never empty, "." or "..".
std::string SongFileName(int number, int songCount, std::u16string_view name, std::u16string_view link);

// `text` as one part of a path, UTF-8: "/", "\" and control characters become "_", cut to 255
// bytes; empty for a text that would name no file of its own ("", "." and "..").
std::string SafeFileNamePart(std::u16string_view text);

}  // namespace download
