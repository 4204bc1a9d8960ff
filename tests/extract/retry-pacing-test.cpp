// The pause before each new attempt at an address that failed, and who is told of it.
#include <gtest/gtest.h>

#include <chrono>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <vector>

#include "attempts/MaxAttempts.h"
#include "extract/AlbumRun.h"
#include "extract/PageFetch.h"
#include "extract/ServiceAddresses.h"
#include "extract/SongResolver.h"
#include "tests/extract/SampleAddresses.h"
#include "tests/support/Fixtures.h"
#include "tests/support/ScriptedTransport.h"
#include "text/Utf8.h"

namespace {

using extracttest::kAlbumUrl;

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

// The id is one character short, S and fifteen zeros: a test appends the song's digit, so that "2"
// gives S0000000000000002.
const std::string kSongPageBase = text::ToUtf8(kServiceBaseUrl) + "/music/top100/musicdownload?id=S000000000000000";
constexpr auto kWait = 30ms;

class RetryWaitTest : public testing::Test {
protected:
    RetryWaitTest()
    {
        transport.OnRequest([this](const std::string& url) {
            // Up to four jobs make requests in these tests, and they may arrive together; the lock
            // keeps the map whole.
            const std::scoped_lock lock(mutex);
            requestTimes[url].push_back(Clock::now());
        });
    }

    // Only a lower bound: a loaded machine may wait longer, never shorter.
    void ExpectAttemptsApart(const std::string& url, std::size_t attempts)
    {
        // Indexing makes an empty list for an address never requested, so the size check reports
        // it as 0 attempts. The map is read without the lock, so call this only once the fetch or
        // job has returned.
        const std::vector<Clock::time_point>& times = requestTimes[url];
        ASSERT_EQ(times.size(), attempts) << url;
        // Three requests leave two gaps, so the loop starts at the second time; i + 1 is the
        // attempt counted from one.
        for (std::size_t i = 1; i < times.size(); ++i)
            EXPECT_GE(times[i] - times[i - 1], kWait) << url << ", attempt " << i + 1;
    }

    // The callback keeps a reference to the list, which must outlive the pacing. It notes the
    // attempt about to start, not the one that failed.
    attempts::Pacing Recording(std::vector<int>& told)
    {
        return attempts::Pacing(kWait, [&told](const attempts::Pause& pause) { told.push_back(pause.attempt); });
    }

    ScriptedTransport transport;
    // Refers to the transport, so it is declared after it and destroyed before it.
    net::ScopedTransport scope{transport};
    std::mutex mutex;
    std::map<std::string, std::vector<Clock::time_point>> requestTimes;
};

TEST_F(RetryWaitTest, SongPageWaitsBeforeEachNewAttempt)
{
    const std::string url = kSongPageBase + "1";
    // A page asking for a code and a refused connection both count as failed attempts: the third
    // answer succeeds, after pauses before attempts 2 and 3.
    transport.Script(url,
                     {ScriptedAnswer::Page(LoadFixture("extract/fixtures/verification-page.html")),
                      ScriptedAnswer::Refused(), ScriptedAnswer::Page(LoadFixture("extract/fixtures/song-page.html"))});
    std::u16string name;
    std::u16string link;
    std::vector<int> told;

    ASSERT_TRUE(ResolveSong(name, link, text::FromUtf8(url), Recording(told)));

    EXPECT_EQ(name, u"夜曲");
    EXPECT_EQ(told, (std::vector<int>{2, 3}));
    ExpectAttemptsApart(url, 3);
}

TEST_F(RetryWaitTest, AlbumPageWaitsBeforeEachNewAttempt)
{
    transport.Script(kAlbumUrl,
                     {ScriptedAnswer::Refused(), ScriptedAnswer::NoFile(), ScriptedAnswer::Page("<html>album</html>")});
    std::u16string address = text::FromUtf8(kAlbumUrl);
    std::vector<int> told;

    EXPECT_EQ(FetchAlbumPage(address, Recording(told)).text, "<html>album</html>");

    EXPECT_EQ(told, (std::vector<int>{2, 3}));
    ExpectAttemptsApart(kAlbumUrl, 3);
}

TEST_F(RetryWaitTest, AnswerAtOnceNeitherWaitsNorTells)
{
    const std::string url = kSongPageBase + "1";
    transport.Script(url, {ScriptedAnswer::Page(LoadFixture("extract/fixtures/song-page.html"))});
    std::u16string name;
    std::u16string link;
    std::vector<int> told;

    EXPECT_TRUE(ResolveSong(name, link, text::FromUtf8(url), Recording(told)));
    EXPECT_TRUE(told.empty());
}

TEST_F(RetryWaitTest, EveryRetryUpToTheLastAttemptIsTold)
{
    // The last scripted answer serves every later request too, so one refusal is enough to fail
    // all the attempts.
    transport.Script(kAlbumUrl, {ScriptedAnswer::Refused()});
    std::u16string address = text::FromUtf8(kAlbumUrl);
    std::vector<int> told;

    // A wait of 0ms still tells of each pause but costs no time; with kWait, the 25 pauses of 26
    // attempts would take at least 750 ms.
    EXPECT_FALSE(
        FetchAlbumPage(address,
                       attempts::Pacing(0ms, [&told](const attempts::Pause& pause) { told.push_back(pause.attempt); }))
            .opened);

    // The first attempt has no pause before it, so the list starts at 2.
    std::vector<int> expected;
    for (int attempt = 2; attempt <= attempts::kMaxAttempts; ++attempt)
        expected.push_back(attempt);
    EXPECT_EQ(told, expected);
    EXPECT_EQ(transport.RequestsFor(kAlbumUrl), attempts::kMaxAttempts);
}

// With several jobs the order of the calls is not fixed, so they are kept sorted; a multiset also
// shows a retry told twice.
struct RetryRecorder : AlbumJobObserver {
    void RetryScheduled(int place, int attempt, int maxAttempts) override
    {
        events.insert(std::to_string(place) + " " + std::to_string(attempt) + "/" + std::to_string(maxAttempts));
    }
    std::multiset<std::string> events;
};

class JobRetries : public RetryWaitTest, public testing::WithParamInterface<int> {};

// The album page once refused, song 2 asking for the code twice, song 5 once; the others at once.
TEST_P(JobRetries, AreToldWithTheirPlacesAndWaitedFor)
{
    transport.Script(
        kAlbumUrl, {ScriptedAnswer::Refused(), ScriptedAnswer::Page(LoadFixture("extract/fixtures/album-page.html"))});
    const ScriptedAnswer verification = ScriptedAnswer::Page(LoadFixture("extract/fixtures/verification-page.html"));
    const ScriptedAnswer song = ScriptedAnswer::Page(LoadFixture("extract/fixtures/song-page.html"));
    transport.Script(kSongPageBase + "1", {song});
    transport.Script(kSongPageBase + "2", {verification, verification, song});
    transport.Script(kSongPageBase + "3", {song});
    transport.Script(kSongPageBase + "4", {song});
    transport.Script(kSongPageBase + "5", {verification, song});
    std::u16string address = text::FromUtf8(kAlbumUrl);
    RetryRecorder recorder;

    const AlbumResult result = RunAlbumJob(address, &recorder, {.jobs = GetParam(), .retryWait = kWait});

    EXPECT_EQ(result.job.songs.size(), 5u);
    // The album page has place -1 and songs count from zero. Song 2 is place 1, and its two
    // verification pages give attempts 2 and 3; song 5 is place 4, and its one page gives attempt
    // 2.
    EXPECT_EQ(recorder.events, (std::multiset<std::string>{"-1 2/26", "1 2/26", "1 3/26", "4 2/26"}));
    ExpectAttemptsApart(kAlbumUrl, 2);
    ExpectAttemptsApart(kSongPageBase + "2", 3);
    ExpectAttemptsApart(kSongPageBase + "5", 2);
}

INSTANTIATE_TEST_SUITE_P(RetryWait, JobRetries, testing::Values(1, 4),
                         [](const testing::TestParamInfo<int>& jobs) { return std::to_string(jobs.param) + "Jobs"; });

}  // namespace
