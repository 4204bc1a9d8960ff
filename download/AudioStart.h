#pragma once

#include <cstddef>
#include <string_view>

namespace download {

// How many first bytes LooksLikeAudio needs.
inline constexpr std::size_t kAudioStartBytes = 3;

// Whether a file's first bytes are those of an MP3 file: an ID3v2 tag ("ID3") or an MPEG audio
// frame header (eleven bits set: 0xFF, then a byte with its top three bits set). A page of any
// kind (HTML, text, JSON) starts otherwise.
bool LooksLikeAudio(std::string_view firstBytes);

}  // namespace download
