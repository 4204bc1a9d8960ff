#include <gtest/gtest.h>

#include <set>
#include <string>

#include "extract/Settings.h"
#include "extract/SongWalk.h"
#include "tests/support/Fixtures.h"
#include "tests/support/ScriptedTransport.h"
#include "text/Utf8.h"

namespace {

const std::string kSongPageBase = text::ToUtf8(kServiceBaseUrl) + "/music/top100/musicdownload?id=";

std::string SongPageUrl(int number)
{
    return kSongPageBase + "S000000000000000" + std::to_string(number);
}

std::string SongPage(const std::string& name, const std::string& file)
{
    std::string page = LoadFixture("extract/fixtures/song-page.html");
    const std::string cell = "<td class=\"td-song-name\">";
    page.replace(page.find(cell) + cell.size(), 16, name);
    page.replace(page.find("Yequ.mp3"), 8, file);
    return page;
}

class WalkTest : public testing::Test {
protected:
    void ScriptSongs(int count)
    {
        for (int number = 1; number <= count; ++number) {
            const std::string n = std::to_string(number);
            transport.Script(SongPageUrl(number), {ScriptedAnswer::Page(SongPage("Song " + n, "song" + n + ".mp3"))});
        }
    }

    AlbumJob Walk(const std::u16string& page, int count)
    {
        AlbumJob job;
        job.nSongCount = count;
        ResolveAllSongs(job, page, &progress);
        return job;
    }

    // Every place stands in exactly one of the two lists.
    static void ExpectEveryPlaceOnce(const AlbumJob& job)
    {
        std::multiset<int> places(job.failed.begin(), job.failed.end());
        for (const SongEntry& song : job.songs)
            places.insert(std::stoi(text::ToUtf8(song.strNumber)) - 1);
        ASSERT_EQ(static_cast<int>(places.size()), job.nSongCount);
        for (int place = 0; place < job.nSongCount; ++place)
            EXPECT_EQ(places.count(place), 1u) << "place " << place;
    }

    struct RecordingProgress : AlbumJobObserver {
        void SongStarted(int place, int count) override
        {
            events += "start " + std::to_string(place) + "/" + std::to_string(count) + ";";
        }
        void SongFinished(int place, int, const SongEntry* resolved) override
        {
            events +=
                "end " + std::to_string(place) + (resolved ? " " + text::ToUtf8(resolved->strName) : " failed") + ";";
        }
        std::string events;
    } progress;

    ScriptedTransport transport;
    net::ScopedTransport scope{transport};
    const std::u16string albumPage = text::FromUtf8(LoadFixture("extract/fixtures/album-page.html"));
};

TEST_F(WalkTest, FiveSongsWhoseThirdFails)
{
    ScriptSongs(5);
    transport.Script(SongPageUrl(3), {ScriptedAnswer::Page(LoadFixture("extract/fixtures/verification-page.html"))});

    const AlbumJob job = Walk(albumPage, 5);

    ASSERT_EQ(job.songs.size(), 4u);
    const char16_t* numbers[] = {u"1", u"2", u"4", u"5"};
    for (std::size_t i = 0; i < 4; ++i)
        EXPECT_EQ(job.songs[i].strNumber, numbers[i]);
    EXPECT_EQ(job.failed, std::vector<std::int32_t>{2});
    EXPECT_EQ(transport.RequestsFor(SongPageUrl(3)), 26);
    ExpectEveryPlaceOnce(job);

    const SongEntry& fourth = job.songs[2];
    EXPECT_EQ(fourth.strId, u"S0000000000000004");
    EXPECT_EQ(fourth.strPageUrl, text::FromUtf8(SongPageUrl(4)));
    EXPECT_EQ(fourth.strName, u"Song 4");
    EXPECT_EQ(fourth.strLink, u"http://file3.top100.cn/201108/A0f3/song4.mp3");
    EXPECT_EQ(progress.events, "start 0/5;end 0 Song 1;start 1/5;end 1 Song 2;start 2/5;end 2 failed;"
                               "start 3/5;end 3 Song 4;start 4/5;end 4 Song 5;");
}

TEST_F(WalkTest, SongsWithoutBlockFailWithoutAnyRequest)
{
    ScriptSongs(5);

    const AlbumJob job = Walk(albumPage, 7);

    EXPECT_EQ(job.songs.size(), 5u);
    EXPECT_EQ(job.failed, (std::vector<std::int32_t>{5, 6}));
    EXPECT_EQ(transport.Requests().size(), 5u);
    ExpectEveryPlaceOnce(job);
}

TEST_F(WalkTest, NoSongsCountedMakesNoRequest)
{
    for (const int count : {0, -1}) {
        const AlbumJob job = Walk(albumPage, count);
        EXPECT_TRUE(job.songs.empty());
        EXPECT_TRUE(job.failed.empty());
    }
    EXPECT_TRUE(transport.Requests().empty());
    EXPECT_TRUE(progress.events.empty());
}

TEST_F(WalkTest, BlockAtPositionZeroIsSkipped)
{
    ScriptSongs(2);
    const AlbumJob job = Walk(u"<tbody id=\"S0000000000000001\"><tbody id=\"S0000000000000002\">", 2);

    ASSERT_EQ(job.songs.size(), 1u);
    EXPECT_EQ(job.songs[0].strId, u"S0000000000000002");
    EXPECT_EQ(job.songs[0].strNumber, u"1");
    EXPECT_EQ(job.failed, std::vector<std::int32_t>{1});
}

TEST_F(WalkTest, IdIsCutAtSeventeenAndEncodedIntoTheAddress)
{
    const AlbumJob job = Walk(u"<p><tbody id=\"ab&c=d#e\"></tbody><tbody id=\"S00000000000000010\">", 2);

    ASSERT_EQ(transport.Requests().size(), 2u * 26u);
    // A short id takes what follows it; its characters cannot change the address.
    EXPECT_EQ(transport.Requests().front(), kSongPageBase + "ab%26c%3Dd%23e%22%3E%3C%2Ftbody");
    EXPECT_EQ(transport.Requests().back(), SongPageUrl(1));
    EXPECT_EQ(job.failed, (std::vector<std::int32_t>{0, 1}));
}

}  // namespace
