#include <gtest/gtest.h>

#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "extract/AlbumRun.h"
#include "extract/ServiceAddresses.h"
#include "tests/extract/SampleAddresses.h"
#include "tests/support/CaseName.h"
#include "tests/support/Fixtures.h"
#include "tests/support/ScriptedTransport.h"
#include "text/Utf8.h"

namespace {

using extracttest::kAlbumAddress;
using extracttest::kAlbumUrl;

// Expected both when the page is never fetched and when it comes empty: the outcomes differ, the
// message does not. kEnds copies this string and the next, so both must stay above it, as objects
// in one file are initialised in order of definition.
const std::u16string kNotAnAddress = u"抱歉，恐怕你输入的不是一个正常的网址，请检查。\r\n"
                                     u"如果默认的下载地址也不能获得链接，请检查你的网络连接。";
const std::u16string kNotAnAlbum = u"抱歉，恐怕你输入的不是Google音乐专辑下载地址，请检查。\r\n"
                                   u"如果默认的下载地址也不能获得链接，请联系" +
                                   std::u16string(kContactAddress) + u"索取新版程序。";

struct RecordingObserver : AlbumJobObserver {
    void AlbumPageFetched(bool fetched) override { events << "fetched " << fetched << ";"; }
    void SongStarted(int place, int) override { events << "start " << place << ";"; }
    // Options whose keeper's AlbumListed is heard among the observer's calls.
    AlbumJobOptions Listening() { return {.songs = &keeper}; }
    std::ostringstream events;
    struct Keeper : SongKeeper {
        explicit Keeper(std::ostringstream& heard) : events(heard) {}
        void AlbumListed(const std::optional<std::u16string>& title) override
        {
            events << "listed " << (title ? text::ToUtf8(*title) : "none") << ";";
        }
        std::ostringstream& events;
    } keeper{events};
};

// Jobs that end before any song is walked: what they end with, and whether the observer heard
// that the page came (the front end shows the wait message then).
struct EndCase {
    const char* name;
    ScriptedAnswer albumPage;
    AlbumOutcome outcome;
    std::u16string text;
    std::string events;
    std::optional<std::u16string> title = std::nullopt;
};

// No row expects "listed": the hook stays silent when no song is found, even for NoSongMarker,
// whose title is in the result all the same.
const EndCase kEnds[] = {
    {"NeverOpened", ScriptedAnswer::Refused(), AlbumOutcome::PageNotFetched, kNotAnAddress, "fetched 0;"},
    {"OpenedToNothing", ScriptedAnswer::NoFile(), AlbumOutcome::PageNotFetched, kNotAnAddress, "fetched 0;"},
    {"EmptyBody", ScriptedAnswer::Page(""), AlbumOutcome::PageEmpty, kNotAnAddress, "fetched 1;"},
    {"NoSongMarker", ScriptedAnswer::Page("<html><title>No songs</title>no songs here</html>"), AlbumOutcome::NoSongs,
     kNotAnAlbum, "fetched 1;", u"No songs"},
};

class AlbumRunEnds : public testing::TestWithParam<EndCase> {
protected:
    // Must be declared before scope, which is built from it: members are destroyed in reverse, so
    // the scope ends while the transport still exists.
    ScriptedTransport transport;
    net::ScopedTransport scope{transport};
};

TEST_P(AlbumRunEnds, WithTheirMessage)
{
    const EndCase& c = GetParam();
    transport.Script(kAlbumUrl, {c.albumPage});
    RecordingObserver observer;

    const AlbumResult result = RunAlbumJob(kAlbumAddress, &observer, observer.Listening());

    EXPECT_EQ(result.outcome, c.outcome);
    EXPECT_EQ(result.text, c.text);
    EXPECT_EQ(observer.events.str(), c.events);
    EXPECT_EQ(result.title, c.title);
    EXPECT_EQ(result.job.nSongCount, 0);
    EXPECT_TRUE(result.job.songs.empty());
    EXPECT_TRUE(result.job.failed.empty());
}

INSTANTIATE_TEST_SUITE_P(AlbumRun, AlbumRunEnds, testing::ValuesIn(kEnds), CaseName());

TEST(AlbumRun, WalkedJobEndsWithTheReport)
{
    ScriptedTransport transport;
    net::ScopedTransport scope{transport};
    transport.Script(kAlbumUrl, {ScriptedAnswer::Page(LoadFixture("extract/fixtures/album-page.html"))});
    // Stops one digit short of a song id; the loop below adds the last digit.
    const std::string songPageBase = text::ToUtf8(kServiceBaseUrl) + "/music/top100/musicdownload?id=S000000000000000";
    // Song 3 is left out, so it alone fails. Its place in failed counts from zero and is 2, while
    // the report numbers songs from 1. Five songs less this one leave four in songs, yet "start 2"
    // is still heard, because a start is told before the outcome is known.
    for (const char* number : {"1", "2", "4", "5"})
        transport.Script(songPageBase + number, {ScriptedAnswer::Page(LoadFixture("extract/fixtures/song-page.html"))});
    RecordingObserver observer;

    const AlbumResult result = RunAlbumJob(kAlbumAddress, &observer, observer.Listening());

    EXPECT_EQ(result.outcome, AlbumOutcome::Walked);
    EXPECT_EQ(result.title, u"十一月的萧邦 - Google 音乐");
    EXPECT_EQ(result.job.nSongCount, 5);
    EXPECT_EQ(result.job.songs.size(), 4u);
    EXPECT_EQ(result.job.failed, std::vector<std::int32_t>{2});
    EXPECT_TRUE(result.text.starts_with(u"十分抱歉，经过25次尝试，还是有1首歌没能得到链接。"))
        << text::ToUtf8(result.text);
    EXPECT_TRUE(result.text.ends_with(u"\r\n5. 夜曲\r\nhttp://file3.top100.cn/201108/A0f3/Yequ.mp3\r\n"))
        << text::ToUtf8(result.text);
    // The title is known before the first song is resolved, and so before any is saved.
    EXPECT_EQ(observer.events.str(),
              "fetched 1;listed 十一月的萧邦 - Google 音乐;start 0;start 1;start 2;start 3;start 4;");
}

// A front end that writes the songs its own way leaves the report out; a message, which is what a
// job that ended early has to say, stays.
TEST(AlbumRun, ReportLeftOutOnRequestButNotTheMessage)
{
    ScriptedTransport transport;
    net::ScopedTransport scope{transport};
    transport.Script(kAlbumUrl, {ScriptedAnswer::Page(LoadFixture("extract/fixtures/album-page.html")),
                                 ScriptedAnswer::Page("<html>no songs here</html>")});
    const std::string songPageBase = text::ToUtf8(kServiceBaseUrl) + "/music/top100/musicdownload?id=S000000000000000";
    for (const char* number : {"1", "2", "4", "5"})
        transport.Script(songPageBase + number, {ScriptedAnswer::Page(LoadFixture("extract/fixtures/song-page.html"))});
    const AlbumJobOptions withoutReport{.buildReport = false};

    const AlbumResult walked = RunAlbumJob(kAlbumAddress, nullptr, withoutReport);
    const AlbumResult noSongs = RunAlbumJob(kAlbumAddress, nullptr, withoutReport);

    EXPECT_EQ(walked.outcome, AlbumOutcome::Walked);
    EXPECT_EQ(walked.job.songs.size(), 4u);
    EXPECT_EQ(walked.job.failed, std::vector<std::int32_t>{2});
    EXPECT_EQ(walked.job.songs.back().strName, u"夜曲");
    EXPECT_TRUE(walked.text.empty()) << text::ToUtf8(walked.text);
    EXPECT_EQ(noSongs.outcome, AlbumOutcome::NoSongs);
    EXPECT_EQ(noSongs.text, kNotAnAlbum);
}

}  // namespace
