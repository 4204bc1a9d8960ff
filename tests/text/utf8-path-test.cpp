#include <gtest/gtest.h>

#include <string>

#include "tests/support/CaseName.h"
#include "text/Utf8Path.h"

namespace {

struct Utf8PathCase {
    const char* name;
    std::string utf8;
    std::string fileName;  // the last part, back in UTF-8
};

const Utf8PathCase kUtf8PathCases[] = {
    {"Ascii", "music/01. Dawn.mp3", "01. Dawn.mp3"},
    {"ChineseFolderAndName", "音乐/城市的回声/01. 晨光.mp3", "01. 晨光.mp3"},
    {"FourByteCharacter", "album/\xF0\x9F\x8E\xB5 song.mp3", "\xF0\x9F\x8E\xB5 song.mp3"},
    {"NameAlone", "夜航.MP3", "夜航.MP3"},
};

class Utf8Path : public testing::TestWithParam<Utf8PathCase> {};

// A name that went to the ANSI code page and back would come out as question marks, or as the
// UTF-8 bytes read as Windows-1252 ("æ™¨å…‰").
TEST_P(Utf8Path, NamesComeBackByteForByte)
{
    const std::filesystem::path path = text::PathOfUtf8(GetParam().utf8);
    EXPECT_EQ(text::Utf8OfPath(path), GetParam().utf8);
    EXPECT_EQ(text::Utf8OfPath(path.filename()), GetParam().fileName);
    EXPECT_EQ(text::Utf8OfPath((text::PathOfUtf8("下载") / path.filename()).filename()), GetParam().fileName);
}

INSTANTIATE_TEST_SUITE_P(Text, Utf8Path, testing::ValuesIn(kUtf8PathCases), CaseName());

}  // namespace
