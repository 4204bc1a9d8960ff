#pragma once

#include <optional>
#include <string>
#include <string_view>

// The lines of a download archive, the file that lists the songs saved before, one a line:
// "sorvane SONG_ID". Other programs' lines may stand in the same file; they are not ours to read.
namespace download {

// What an archive line holds after "sorvane ": the song's id as its page address has it
// (percent-encoded, text::PercentEncode), so that no id, whatever the album page held, can break
// the line or read as another id. "S0000000000000004" stays as it is.
std::string ArchiveKey(std::u16string_view songId);

// The line that records the song, with its "\n".
std::string ArchiveLine(std::u16string_view songId);

// The key that `line` records, or none for a line this program does not know: another program's,
// a blank one, one whose id could not be a key (empty, too long, a byte ArchiveKey never writes).
// The line's end ("\n" or "\r\n") and blanks around the words are not part of it.
std::optional<std::string_view> ArchivedKey(std::string_view line);

}  // namespace download
