/*
 * Recognises MP3 data by its first three bytes.
 */
#include "download/AudioStart.h"

namespace download {

bool LooksLikeAudio(std::string_view firstBytes)
{
    if (firstBytes.size() < kAudioStartBytes)
        return false;
    if (firstBytes.starts_with("ID3"))
        return true;
    const auto first = static_cast<unsigned char>(firstBytes[0]);
    const auto second = static_cast<unsigned char>(firstBytes[1]);
    // For 0xFF 0xFB, 0xFB & 0xE0 is 0xE0, which passes.
    return first == 0xFF && (second & 0xE0) == 0xE0;
}

}  // namespace download
