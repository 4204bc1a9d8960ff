#include "standin/SilentMp3.h"

namespace standin {

std::string SilentMp3()
{
    // Sync, MPEG-1, Layer III, no CRC; 128 kbit/s, 44.1 kHz, no padding; mono. Side information
    // and main data of zeros decode to silence.
    constexpr char kHeader[] = {'\xFF', '\xFB', '\x90', '\xC0'};
    std::string frame(kSilentMp3FrameBytes, '\0');
    frame.replace(0, sizeof kHeader, kHeader, sizeof kHeader);
    std::string file;
    for (int i = 0; i < kSilentMp3Frames; ++i)
        file += frame;
    return file;
}

}  // namespace standin
