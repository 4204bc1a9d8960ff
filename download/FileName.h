#pragma once

#include <algorithm>
#include <cstddef>
#include <string>
#include <string_view>

namespace download {

// What a file being fetched carries after its final name: "07. NAME.EXT.part".
inline constexpr std::string_view kPartSuffix = ".part";
// What a whole file's new version carries after its final name while it is written apart
// (PartFile::FinishWithHead); never longer than kPartSuffix, so that it fits wherever that does.
inline constexpr std::string_view kRewriteSuffix = ".new";
static_assert(kRewriteSuffix.size() <= kPartSuffix.size());
// What aria2 writes beside a file it fetches from the aria2 format's list: its control file, first
// under this name, then as NAME.aria2. A name that leaves no room for it cannot be resumed by aria2.
inline constexpr std::string_view kAria2ControlSuffix = ".aria2__temp";

inline constexpr std::size_t kMaxFileNameBytes = 255;  // NAME_MAX of the common Linux file systems
// What a final name may take, so that the name with either suffix still fits.
inline constexpr std::size_t kMaxFinalNameBytes =
    kMaxFileNameBytes - std::max(kPartSuffix.size(), kAria2ControlSuffix.size());

// `text` as UTF-8 with "/", "\" and control characters as "_": a piece of a file's name that
// makes no folder.
std::string SafeUtf8(std::u16string_view text);
// The link's extension with its dot (".mp3"), or none when its last part has no dot.
std::u16string_view Extension(std::u16string_view link);
// The song's number with zeros in front, as wide as the album's song count: "007".
std::string PaddedNumber(int number, int songCount);
// Cuts UTF-8 text to at most `limit` bytes without splitting a character.
void TruncateUtf8(std::string& text, std::size_t limit);

// The name a song's file is saved under, UTF-8: "07. NAME.EXT", the number with zeros in front as
// wide as the album's song count, EXT the link's extension. "/", "\" and control characters become
// "_", and the name is cut so that it fits 255 bytes (the common file systems' limit) with
// kPartSuffix or kAria2ControlSuffix added, without splitting a character, the number and the
// extension kept whole where they fit. The number in front means the name is never empty, "." or "..".
std::string SongFileName(int number, int songCount, std::u16string_view name, std::u16string_view link);

// Whether Windows takes `name` (UTF-8, one part of a path) for one of its devices rather than a
// file: CON, PRN, AUX, NUL, COM0-COM9, LPT0-LPT9, COM¹-COM³, LPT¹-LPT³, CONIN$ or CONOUT$, in any
// case, alone or before an extension ("con.mp3", "nul.tar.gz"), with the blanks and dots Windows
// drops at the end of the name or before the extension ("aux .mp3", "con.").
bool IsWindowsDeviceName(std::string_view name);

// `name` in the form every common file system takes, FAT, exFAT and NTFS included: each of
// < > : " \ | ? * becomes "_", dots and blanks at the end are dropped ("a?b." gives "a_b"), and a
// device's name (IsWindowsDeviceName) gets "_" after the device's ("con.mp3" gives "con_.mp3").
// Never longer than `name` but by that "_"; a name the form would leave empty becomes "_".
std::string PortableFileName(std::string_view name);

// What a playlist beside the songs is saved as: "NAME.m3u8", UTF-8, NAME made safe as
// SongFileName makes a song's and cut so that the name fits 255 bytes with a temporary suffix of
// kTemporarySuffixBytes (ReplaceWholeFile); empty when NAME would be empty, "." or "..".
inline constexpr std::string_view kPlaylistExtension = ".m3u8";
inline constexpr std::size_t kTemporarySuffixBytes = 7;
std::string PlaylistFileName(std::u16string_view name);

// `name` (UTF-8) cut, without splitting a character, so that it fits 255 bytes with `suffix`,
// then `suffix`.
std::string WithSuffix(std::string name, std::string_view suffix);

// `text` as one part of a path, UTF-8: "/", "\" and control characters become "_", cut to 255
// bytes; empty for a text that would name no file of its own ("", "." and "..").
std::string SafeFileNamePart(std::u16string_view text);

}  // namespace download
