#pragma once

#include <string>

namespace standin {

// MPEG-1 Layer III, 128 kbit/s, 44.1 kHz, mono: each frame is 144 * 128000 / 44100 bytes.
inline constexpr std::size_t kSilentMp3FrameBytes = 417;
inline constexpr int kSilentMp3Frames = 8;

// A short valid MP3 file of silence, what every song file of the stand-in holds.
std::string SilentMp3();

}  // namespace standin
