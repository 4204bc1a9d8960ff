#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "extract/AlbumJob.h"
#include "tests/support/CaseName.h"

namespace {

// A song whose texts are `text`, each field a little apart, so that a field read from its
// neighbour's bytes shows.
SongEntry SongOf(int place, const std::u16string& text)
{
    return {.strNumber = u"#" + text,
            .strId = u"S" + text,
            .strName = text,
            .strPageUrl = u"page" + text,
            .strLink = u"http://file" + text + u".mp3",
            .nPlace = place};
}

void ExpectSame(const SongEntry& read, const SongEntry& added)
{
    EXPECT_EQ(read.nPlace, added.nPlace);
    EXPECT_EQ(read.strNumber, added.strNumber);
    EXPECT_EQ(read.strId, added.strId);
    EXPECT_EQ(read.strName, added.strName);
    EXPECT_EQ(read.strPageUrl, added.strPageUrl);
    EXPECT_EQ(read.strLink, added.strLink);
}

struct TextCase {
    const char* name;
    std::u16string text;
};

// Texts a page or a test may give: every one comes back unit for unit, those UTF-8 cannot carry too.
const TextCase kTexts[] = {
    {"Empty", u""},
    {"Ascii", u"Song 1"},
    {"Chinese", u"第00001首 夜曲"},
    {"Pair", u"🎵 夜曲"},
    {"LoneHighSurrogateAtTheEnd", std::u16string(u"S000000000000000") + char16_t(0xD83C)},
    {"LoneLowSurrogate", std::u16string(u"a") + char16_t(0xDFB5) + u"b"},
    {"ReplacementCharacter", u"a\uFFFDb"},
    {"ZeroUnit", std::u16string(u"a\0b", 3)},
    {"LineBreaks", u"Line\r\nBreak"},
    {"LargerThanABlock", std::u16string(100'000, u'夜')},
};

class ShelvedText : public testing::TestWithParam<TextCase> {};

TEST_P(ShelvedText, ComesBackAsAdded)
{
    // Between two plain songs, so that a song kept otherwise does not disturb its neighbours.
    const std::vector<SongEntry> added = {SongOf(0, u"before"), SongOf(1, GetParam().text), SongOf(2, u"after")};
    const ResolvedSongs songs(added);
    ASSERT_EQ(songs.size(), added.size());
    for (std::size_t index = 0; index < added.size(); ++index) {
        ExpectSame(songs[index], added[index]);
        EXPECT_EQ(songs.Place(index), added[index].nPlace);
    }
    std::size_t read = 0;
    for (const SongEntry& song : songs)
        ExpectSame(song, added[read++]);
    EXPECT_EQ(read, added.size());
    ExpectSame(songs.back(), added.back());
}

INSTANTIATE_TEST_SUITE_P(ResolvedSongs, ShelvedText, testing::ValuesIn(kTexts), CaseName());

// Songs resolved on several threads come as they end; sorted, only those added after the mark move.
TEST(ResolvedSongsTest, SortsByPlaceFromTheMarkOn)
{
    ResolvedSongs songs;
    EXPECT_TRUE(songs.empty());
    for (const int place : {7, 3, 9, 4, 8, 5})
        songs.push_back(SongOf(place, u"song " + std::u16string(1, char16_t(u'0' + place))));
    songs.SortByPlace(2);
    const std::vector<int> expected = {7, 3, 4, 5, 8, 9};
    ASSERT_EQ(songs.size(), expected.size());
    for (std::size_t index = 0; index < expected.size(); ++index) {
        EXPECT_EQ(songs[index].nPlace, expected[index]);
        EXPECT_EQ(songs[index].strName, u"song " + std::u16string(1, char16_t(u'0' + expected[index])));
    }
}

// Thousands of songs fill many blocks; each is read back from the right one.
TEST(ResolvedSongsTest, ManySongsAcrossBlocks)
{
    ResolvedSongs songs;
    std::vector<SongEntry> added;
    for (int place = 0; place < 5000; ++place) {
        added.push_back(SongOf(place, std::u16string(static_cast<std::size_t>(place % 97), u'首') +
                                          (place % 13 == 0 ? std::u16string(1, char16_t(0xD800)) : u"")));
        songs.push_back(added.back());
    }
    ASSERT_EQ(songs.size(), added.size());
    for (std::size_t index = 0; index < added.size(); index += 7)
        ExpectSame(songs[index], added[index]);
}

}  // namespace
