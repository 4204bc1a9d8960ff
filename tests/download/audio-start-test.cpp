/*
 * Holds LooksLikeAudio to a table of opening bytes, so that a page or a JSON error sent in place
 * of a song is told from MP3 data by its first bytes alone.
 */
#include <gtest/gtest.h>

#include <string>

#include "download/AudioStart.h"
#include "tests/support/CaseName.h"

namespace {

struct StartCase {
    const char* name;
    std::string bytes;
    bool audio;
};

// An MPEG frame opens with eleven set bits: 0xFF then 0xFB or 0xF3 has them, while in 0xFF 0x1B
// they stop after eight.
const StartCase kStarts[] = {
    {"Id3Tag", "ID3\x04\x00", true},
    {"MpegFrameHeader", std::string("\xFF\xFB\x90\x64", 4), true},
    {"Mpeg2FrameHeader", std::string("\xFF\xF3\x48\xC4", 4), true},
    {"HtmlPage", "<!DOCTYPE html>", false},
    {"HtmlAfterBlanks", "\r\n<html>", false},
    {"JsonError", "{\"error\":1}", false},
    {"SyncBitsShort", std::string("\xFF\x1B\x90", 3), false},
    {"Utf8BomPage", "\xEF\xBB\xBF<html>", false},
    {"TooShort", "ID", false},
    {"Empty", "", false},
};

class AudioStarts : public testing::TestWithParam<StartCase> {};

TEST_P(AudioStarts, AreTold)
{
    EXPECT_EQ(download::LooksLikeAudio(GetParam().bytes), GetParam().audio);
}

INSTANTIATE_TEST_SUITE_P(Download, AudioStarts, testing::ValuesIn(kStarts), CaseName());

}  // namespace
