/*
 * Runs ResolveAllSongs over an album page against scripted answers, and checks in which list each
 * song ends, which addresses are requested and what the observer is told. Helpers turn one fixture
 * into numbered song pages and script them under the songs' addresses; the scoped transport has to
 * be in place before the walk starts. Where the order of calls is fixed or forced, events are
 * compared as a string, otherwise as multisets. The comparison of job counts walks the same script
 * on a fresh transport each time and measures the results against the walk with one job.
 */
#include <gtest/gtest.h>

#include <condition_variable>
#include <functional>
#include <map>
#include <mutex>
#include <set>
#include <string>

#include "extract/ServiceAddresses.h"
#include "extract/SongWalk.h"
#include "platform/net/InternetException.h"
#include "tests/support/CaseName.h"
#include "tests/support/Fixtures.h"
#include "tests/support/ScriptedTransport.h"
#include "text/Utf8.h"

namespace {

const std::string kSongPagePrefix = text::ToUtf8(kServiceBaseUrl) + "/music/top100/musicdownload?id=";

std::string SongPageUrl(int number)
{
    // The number must have one digit: sixteen characters and one digit make the seventeen at which
    // the walk cuts an id. With 10 the id would have eighteen and match no request.
    return kSongPagePrefix + "S000000000000000" + std::to_string(number);
}

// Both marks must occur in the fixture. The name replaces exactly the sixteen bytes after the
// cell's tag, so another name in the fixture means another length here; 8 is the length of
// "Yequ.mp3". The new texts may have any length.
std::string SongPage(const std::string& name, const std::string& file)
{
    std::string page = LoadFixture("extract/fixtures/song-page.html");
    const std::string cell = "<td class=\"td-song-name\">";
    page.replace(page.find(cell) + cell.size(), 16, name);
    page.replace(page.find("Yequ.mp3"), 8, file);
    return page;
}

std::string NumberedSongPage(int number)
{
    const std::string n = std::to_string(number);
    return SongPage("Song " + n, "song" + n + ".mp3");
}

// Songs 1 to `count` answer at once, "Song N" with the file songN.mp3.
void ScriptAnswering(ScriptedTransport& transport, int count)
{
    for (int number = 1; number <= count; ++number)
        transport.Script(SongPageUrl(number), {ScriptedAnswer::Page(NumberedSongPage(number))});
}

class WalkTest : public testing::Test {
protected:
    AlbumJob Walk(const std::string& page, int count)
    {
        // The number of songs comes from the job, not from the page, so it is set before the walk;
        // a test can thus count more songs than the page has blocks.
        AlbumJob job;
        job.nSongCount = count;
        ResolveAllSongs(job, page, &progress, {});
        return job;
    }

    // Every place stands in exactly one of the three lists.
    static void ExpectEveryPlaceOnce(const AlbumJob& job)
    {
        // The size and the count of each place work together: a place in two lists makes the size
        // too large or hides a missing one, which the loop then finds. Five songs with failed {2}
        // need places 0, 1, 3 and 4 among the resolved. Places in job.unselected are not gathered,
        // so this suits only jobs without a selection.
        std::multiset<int> places(job.failed.begin(), job.failed.end());
        places.insert(job.skipped.begin(), job.skipped.end());
        for (const SongEntry& song : job.songs)
            places.insert(song.nPlace);
        ASSERT_EQ(static_cast<int>(places.size()), job.nSongCount);
        for (int place = 0; place < job.nSongCount; ++place)
            EXPECT_EQ(places.count(place), 1u) << "place " << place;
    }

    // Appends every call to one string, so that the order of calls is checked along with their
    // content. A null song means that the place failed. The string is not cleared between walks of
    // the same test.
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
    // Built after the transport it refers to, and destroyed before it.
    net::ScopedTransport scope{transport};
    const std::string albumPage = LoadFixture("extract/fixtures/album-page.html");
};

TEST_F(WalkTest, FiveSongsWhoseThirdFails)
{
    ScriptAnswering(transport, 5);
    // A second script for an address takes the place of the first, so only song 3 changes. Its
    // single answer repeats, and the song uses up all 26 attempts.
    transport.Script(SongPageUrl(3), {ScriptedAnswer::Page(LoadFixture("extract/fixtures/verification-page.html"))});

    const AlbumJob job = Walk(albumPage, 5);

    ASSERT_EQ(job.songs.size(), 4u);
    // The resolved songs close up over the failed one, so index 2 holds song 4. Numbers count from
    // one, while job.failed holds places counted from zero: song 3 is place 2.
    const char16_t* numbers[] = {u"1", u"2", u"4", u"5"};
    for (std::size_t i = 0; i < 4; ++i)
        EXPECT_EQ(job.songs[i].strNumber, numbers[i]);
    EXPECT_EQ(job.failed, std::vector<std::int32_t>{2});
    EXPECT_EQ(transport.RequestsFor(SongPageUrl(3)), 26);
    ExpectEveryPlaceOnce(job);

    const SongEntry& fourth = job.songs[2];
    EXPECT_EQ(fourth.strId, u"S0000000000000004");
    EXPECT_EQ(transport.RequestsFor(SongPageUrl(4)), 1);
    EXPECT_TRUE(fourth.strPageUrl.empty());  // let go once asked for
    EXPECT_EQ(fourth.strName, u"Song 4");
    EXPECT_EQ(fourth.strLink, u"http://file3.top100.cn/201108/A0f3/song4.mp3");
    EXPECT_EQ(progress.events, "start 0/5;end 0 Song 1;start 1/5;end 1 Song 2;start 2/5;end 2 failed;"
                               "start 3/5;end 3 Song 4;start 4/5;end 4 Song 5;");
}

// Songs left out are never asked for, and the progress counts only the songs asked for, so that
// it ends at the last of them.
TEST_F(WalkTest, SongsLeftOutAreNeitherAskedForNorCounted)
{
    ScriptAnswering(transport, 5);
    AlbumJobOptions options;
    // The selection is asked with numbers from one, but places count from zero: choosing songs 2
    // and 4 leaves places 0, 2 and 4 in job.unselected.
    options.selectSong = [](int number) { return number == 2 || number == 4; };
    AlbumJob job;
    job.nSongCount = 5;

    ResolveAllSongs(job, albumPage, &progress, options);

    EXPECT_EQ(job.unselected, (std::vector<std::int32_t>{0, 2, 4}));
    EXPECT_TRUE(job.failed.empty());
    ASSERT_EQ(job.songs.size(), 2u);
    EXPECT_EQ(job.songs[0].strName, u"Song 2");
    EXPECT_EQ(job.songs[1].strName, u"Song 4");
    for (const int number : {1, 3, 5})
        EXPECT_EQ(transport.RequestsFor(SongPageUrl(number)), 0) << number;
    // The place stays the one on the page while the total is that of the songs asked for, so song
    // 4 starts as "3/2".
    EXPECT_EQ(progress.events, "start 1/2;end 1 Song 2;start 3/2;end 3 Song 4;");
}

TEST_F(WalkTest, SongsWithoutBlockFailWithoutAnyRequest)
{
    ScriptAnswering(transport, 5);

    // The page has five blocks for seven counted songs: places 5 and 6 have no address to ask, and
    // fail without using any attempts.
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
    // Both walks share the transport and the progress, so one look after the loop covers the
    // counts 0 and -1.
    EXPECT_TRUE(transport.Requests().empty());
    EXPECT_TRUE(progress.events.empty());
}

TEST_F(WalkTest, BlockAtPositionZeroIsSkipped)
{
    // Both songs would answer, so the absence of the first comes from its block's position alone.
    ScriptAnswering(transport, 2);
    // The first block starts at offset 0 and is passed over. The second block becomes number 1 at
    // place 0, and nothing is left for place 1, which fails.
    const AlbumJob job = Walk("<tbody id=\"S0000000000000001\"><tbody id=\"S0000000000000002\">", 2);

    ASSERT_EQ(job.songs.size(), 1u);
    EXPECT_EQ(job.songs[0].strId, u"S0000000000000002");
    EXPECT_EQ(job.songs[0].strNumber, u"1");
    EXPECT_EQ(job.failed, std::vector<std::int32_t>{1});
}

TEST_F(WalkTest, IdIsCutAtSeventeenAndEncodedIntoTheAddress)
{
    // The <p> keeps the first block off position 0, where it would be passed over. Its id has
    // eight characters, so the cut takes nine more, from the closing quote to "</tbody". The
    // second id has eighteen characters and loses its last 0, which makes it song 1's.
    const AlbumJob job = Walk("<p><tbody id=\"ab&c=d#e\"></tbody><tbody id=\"S00000000000000010\">", 2);

    // Nothing is scripted, so each of the two songs goes through all 26 attempts, one song after
    // the other: the first request is the first song's and the last is the second's.
    ASSERT_EQ(transport.Requests().size(), 2u * 26u);
    // A short id takes what follows it; its characters cannot change the address.
    EXPECT_EQ(transport.Requests().front(), kSongPagePrefix + "ab%26c%3Dd%23e%22%3E%3C%2Ftbody");
    EXPECT_EQ(transport.Requests().back(), SongPageUrl(1));
    EXPECT_EQ(job.failed, (std::vector<std::int32_t>{0, 1}));
}

// Songs the front end sets aside (its download archive has them): no request for their pages, no
// start or end told, no song handed on; they stand in job.skipped, whatever the number of jobs.
struct SkipCase {
    const char* name;
    int count;  // songs counted; the album page has blocks for five
    // Ids the keeper sets aside. An empty id stands for every song without a block, so one entry
    // can cover several places.
    std::set<std::u16string> skippedIds;
    std::vector<std::int32_t> skipped;
    std::vector<std::int32_t> failed;
};

// The expected lists hold places from zero. With seven songs counted, places 5 and 6 have no
// block: the empty id moves both from failed to skipped.
const SkipCase kSkipCases[] = {
    {"NoneSkipped", 5, {}, {}, {}},
    {"SecondAndFourth", 5, {u"S0000000000000002", u"S0000000000000004"}, {1, 3}, {}},
    {"All",
     5,
     {u"S0000000000000001", u"S0000000000000002", u"S0000000000000003", u"S0000000000000004", u"S0000000000000005"},
     {0, 1, 2, 3, 4},
     {}},
    // A song without a block has no id: it is asked about like any other, and fails unless set aside.
    {"SongsWithoutBlockFailUnlessSetAside", 7, {u"S0000000000000001", u""}, {0, 5, 6}, {}},
    {"SongsWithoutBlockStillFail", 7, {u"S0000000000000001"}, {0}, {5, 6}},
};

class SkippedSongs : public WalkTest, public testing::WithParamInterface<SkipCase> {};

TEST_P(SkippedSongs, AreNeitherAskedForNorResolved)
{
    const SkipCase& c = GetParam();
    ScriptAnswering(transport, 5);
    for (const int jobs : {1, 8}) {
        SCOPED_TRACE(std::to_string(jobs) + " jobs");
        // Both rounds use the fixture's transport, whose counts keep growing, so each round is
        // judged by the difference from these earlier counts.
        std::map<int, int> askedBefore;
        for (int number = 1; number <= 5; ++number)
            askedBefore[number] = transport.RequestsFor(SongPageUrl(number));
        // Calls may come from several threads when there are eight jobs, so Add locks. Sorted
        // events lose the order, which differs from run to run; only a skip keeps its total, as in
        // "skip1/5", since a count of 0 leaves it off.
        struct : AlbumJobObserver {
            void SongStarted(int place, int) override { Add("start", place); }
            void SongSkipped(int place, int count) override { Add("skip", place, count); }
            void SongFinished(int place, int, const SongEntry*) override { Add("end", place); }
            void Add(const char* what, int place, int count = 0)
            {
                const std::scoped_lock lock(mutex);
                events.insert(what + std::to_string(place) + (count ? "/" + std::to_string(count) : ""));
            }
            std::mutex mutex;
            std::multiset<std::string> events;
        } observer;
        // Plays the front end's part: it sets songs aside by id and notes the places handed on.
        // SetAside only reads the case and needs no lock, unlike Resolved, which changes the set.
        struct Keeper : SongKeeper {
            explicit Keeper(const SkipCase& skips) : c(skips) {}
            bool SetAside(const SongEntry& song) override
            {
                // A song has a page address exactly when it has an id; a song without a block has
                // neither.
                EXPECT_EQ(song.strPageUrl.empty(), song.strId.empty());
                return c.skippedIds.contains(song.strId);
            }
            void Resolved(const SongEntry& song, int, const attempts::GivenUp&) override
            {
                const std::scoped_lock lock(mutex);
                handedOn.insert(song.nPlace);
            }
            const SkipCase& c;
            std::mutex mutex;
            std::set<int> handedOn;
        } keeper{c};
        const std::set<int>& handedOn = keeper.handedOn;
        AlbumJobOptions options;
        options.jobs = jobs;
        // The options hold only a pointer, so the keeper must live until the walk returns.
        options.songs = &keeper;
        AlbumJob job;
        job.nSongCount = c.count;

        ResolveAllSongs(job, albumPage, &observer, options);

        EXPECT_EQ(job.skipped, c.skipped);
        EXPECT_EQ(job.failed, c.failed);
        ExpectEveryPlaceOnce(job);
        for (int place = 0; place < c.count; ++place) {
            const bool skipped = std::find(c.skipped.begin(), c.skipped.end(), place) != c.skipped.end();
            const std::string n = std::to_string(place);
            // Skipped songs stay in the total, unlike songs left out by selectSong, which reduce
            // it.
            EXPECT_EQ(observer.events.count("skip" + n + "/" + std::to_string(c.count)), skipped ? 1u : 0u) << n;
            // A song without a block is still started and ended when it is not set aside, though
            // no page is requested for it.
            EXPECT_EQ(observer.events.count("start" + n), skipped ? 0u : 1u) << n;
            EXPECT_EQ(observer.events.count("end" + n), skipped ? 0u : 1u) << n;
            // Places 5 and 6 have no block, so they are never handed on, whether skipped or
            // failed.
            const bool resolved = !skipped && place < 5;
            EXPECT_EQ(handedOn.contains(place), resolved) << n;
            if (place < 5) {
                EXPECT_EQ(transport.RequestsFor(SongPageUrl(place + 1)) - askedBefore[place + 1], skipped ? 0 : 1) << n;
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Walk, SkippedSongs, testing::ValuesIn(kSkipCases), CaseName());

// Songs resolved several at a time: the job and the requests are those of one song after another.

using Script = std::function<void(ScriptedTransport&)>;

// What one walk leaves behind, in a form that does not depend on timing: requests are counted by
// address and events are sorted, so walks with different numbers of jobs can be compared.
struct WalkedWith {
    AlbumJob job;
    std::map<std::string, int> requests;
    std::multiset<std::string> events;
};

// Records each call; a song's end must follow its start.
struct CallRecorder : AlbumJobObserver {
    void SongStarted(int place, int count) override
    {
        // A place may start only once; the set outlives the song's end, so a second start is
        // noticed even then.
        EXPECT_EQ(started.count(place), 0u) << "place " << place;
        started.insert(place);
        events.insert("start " + std::to_string(place) + "/" + std::to_string(count));
    }
    void SongFinished(int place, int, const SongEntry* resolved) override
    {
        EXPECT_EQ(started.count(place), 1u) << "place " << place;
        events.insert("end " + std::to_string(place) + (resolved ? " " + text::ToUtf8(resolved->strName) : " failed"));
    }
    void RetryScheduled(int place, int attempt, int) override
    {
        // A retry told before its song's start is a fault, even though the sorted events would
        // look the same.
        EXPECT_EQ(started.count(place), 1u) << "place " << place;
        events.insert("retry " + std::to_string(place) + " " + std::to_string(attempt));
    }
    std::set<int> started;
    std::multiset<std::string> events;
};

// Every walk gets its own transport, freshly scripted. Scripts are used up as they answer: on a
// shared transport, a second walk would meet only the last answer of a late song and need fewer
// attempts.
WalkedWith WalkWithJobs(const Script& script, const std::string& page, int count, int jobs)
{
    ScriptedTransport transport;
    net::ScopedTransport scope(transport);
    script(transport);
    CallRecorder recorder;
    WalkedWith walked;
    walked.job.nSongCount = count;
    ResolveAllSongs(walked.job, page, &recorder, {.jobs = jobs});
    for (const std::string& url : transport.Requests())
        ++walked.requests[url];
    walked.events = recorder.events;
    return walked;
}

void ExpectSameSongs(const ResolvedSongs& actual, const ResolvedSongs& expected)
{
    // Keeps the loop from reading past the shorter list. It ends only this helper, so the caller
    // goes on to compare requests and events.
    ASSERT_EQ(actual.size(), expected.size());
    for (std::size_t i = 0; i < actual.size(); ++i) {
        EXPECT_EQ(actual[i].strNumber, expected[i].strNumber);
        EXPECT_EQ(actual[i].strId, expected[i].strId);
        EXPECT_EQ(actual[i].strName, expected[i].strName);
        EXPECT_EQ(actual[i].strPageUrl, expected[i].strPageUrl);
        EXPECT_EQ(actual[i].strLink, expected[i].strLink);
    }
}

struct JobsCase {
    const char* name;
    // A function rather than a finished transport, so that it can be applied again for each walk.
    Script script;
    int count;
    std::vector<std::int32_t> failed;
};

const JobsCase kJobsCases[] = {
    {"AllAnswerAtOnce", [](ScriptedTransport& t) { ScriptAnswering(t, 5); }, 5, {}},
    {"ThirdNeverAnswers",
     [](ScriptedTransport& t) {
         ScriptAnswering(t, 5);
         t.Script(SongPageUrl(3), {ScriptedAnswer::Page(LoadFixture("extract/fixtures/verification-page.html"))});
     },
     5,
     {2}},
    {"LateAnswers",
     [](ScriptedTransport& t) {
         ScriptAnswering(t, 5);
         // Twenty-five pages asking for a code and then the song make 26 answers: song 2 succeeds
         // at the very last attempt, and a walk that allowed one attempt fewer would list it as
         // failed.
         std::vector<ScriptedAnswer> late(25,
                                          ScriptedAnswer::Page(LoadFixture("extract/fixtures/verification-page.html")));
         late.push_back(ScriptedAnswer::Page(NumberedSongPage(2)));
         t.Script(SongPageUrl(2), late);
         // Song 4 fails in two other ways first and answers at its third attempt.
         t.Script(SongPageUrl(4),
                  {ScriptedAnswer::Refused(), ScriptedAnswer::NoFile(), ScriptedAnswer::Page(NumberedSongPage(4))});
     },
     5,
     {}},
    {"MoreSongsCountedThanBlocks", [](ScriptedTransport& t) { ScriptAnswering(t, 5); }, 7, {5, 6}},
    {"NothingAnswers", [](ScriptedTransport&) {}, 5, {0, 1, 2, 3, 4}},
};

class ManyJobs : public testing::TestWithParam<JobsCase> {};

TEST_P(ManyJobs, WalkAsOneJobDoes)
{
    const JobsCase& c = GetParam();
    const std::string page = LoadFixture("extract/fixtures/album-page.html");
    // The measure for the other walks. Its own failures are checked through them: theirs must
    // equal both the case's list and this one.
    const WalkedWith one = WalkWithJobs(c.script, page, c.count, 1);
    // Covers fewer jobs than songs as well as more jobs than there are songs to give them.
    for (const int jobs : {2, 8, 16}) {
        SCOPED_TRACE(std::to_string(jobs) + " jobs");
        const WalkedWith many = WalkWithJobs(c.script, page, c.count, jobs);
        EXPECT_EQ(many.job.failed, c.failed);
        EXPECT_EQ(many.job.failed, one.job.failed);
        ExpectSameSongs(many.job.songs, one.job.songs);
        EXPECT_EQ(many.requests, one.requests);
        EXPECT_EQ(many.events, one.events);
    }
}

INSTANTIATE_TEST_SUITE_P(Walk, ManyJobs, testing::ValuesIn(kJobsCases), CaseName());

// Song 1's page is held back until the four others have finished: the job still lists song 1 first.
TEST_F(WalkTest, ManyJobsFileInPageOrderWhenLaterSongsFinishFirst)
{
    ScriptAnswering(transport, 5);
    std::mutex mutex;
    std::condition_variable changed;
    int othersFinished = 0;
    struct : RecordingProgress {
        std::function<void(int)> finished;
        void SongFinished(int place, int count, const SongEntry* resolved) override
        {
            // The event is written before the song is counted as finished. Song 1, released at the
            // count of four, therefore finds the four other ends already in the string, and its
            // own comes last.
            RecordingProgress::SongFinished(place, count, resolved);
            finished(place);
        }
    } observer;
    // Counts under the mutex the waiting request uses, so that the wake-up cannot slip between its
    // check and its sleep. Song 1 itself is not counted: it is the one waiting.
    observer.finished = [&](int place) {
        const std::scoped_lock lock(mutex);
        othersFinished += place == 0 ? 0 : 1;
        changed.notify_all();
    };
    // Waiting releases the lock, so the other songs' requests can pass through this same hook
    // while song 1's is held.
    transport.OnRequest([&](const std::string& url) {
        std::unique_lock lock(mutex);
        // Bounded, so that a walk that never lets the others run fails instead of hanging.
        if (url == SongPageUrl(1)) {
            EXPECT_TRUE(changed.wait_for(lock, std::chrono::seconds(30), [&] { return othersFinished == 4; }));
        }
    });
    AlbumJob job;
    job.nSongCount = 5;

    ResolveAllSongs(job, albumPage, &observer, {.jobs = 5});

    ASSERT_EQ(job.songs.size(), 5u);
    for (std::size_t i = 0; i < job.songs.size(); ++i)
        EXPECT_EQ(text::ToUtf8(job.songs[i].strName), "Song " + std::to_string(i + 1));
    EXPECT_TRUE(observer.events.ends_with("end 0 Song 1;")) << observer.events;
}

// Song 2's body and song 4's are cut while read: the job ends with song 2's error, which one job
// would have met first, whichever of the two failed first in time.
TEST(ManyJobsError, EndsTheWalkWithTheFirstSongsError)
{
    ScriptedTransport transport;
    net::ScopedTransport scope(transport);
    ScriptAnswering(transport, 5);
    // The body breaks off after "<html>" with the given text as the error. The different texts
    // tell which song's error ended the walk.
    transport.Script(SongPageUrl(2), {ScriptedAnswer::CutAfter({"<html>"}, "song 2 cut")});
    transport.Script(SongPageUrl(4), {ScriptedAnswer::CutAfter({"<html>"}, "song 4 cut")});
    const std::string page = LoadFixture("extract/fixtures/album-page.html");
    for (const int jobs : {1, 8}) {
        AlbumJob job;
        job.nSongCount = 5;
        // The error's text matters and not only its type, so it is caught here. No observer is
        // passed: the walk runs with null as well.
        try {
            ResolveAllSongs(job, page, nullptr, {.jobs = jobs});
            ADD_FAILURE() << jobs << " jobs: nothing thrown";
        } catch (const CInternetException& error) {
            EXPECT_STREQ(error.what(), "song 2 cut") << jobs << " jobs";
        }
    }
}

// Song 1's body is cut while song 2 keeps asking for a verification code: once song 1 has ended
// the job, song 2 stops at its next attempt instead of running through all of them.
TEST(ManyJobsError, SongsAfterTheFailedOneStopAtTheirNextAttempt)
{
    ScriptedTransport transport;
    net::ScopedTransport scope(transport);
    ScriptAnswering(transport, 2);
    // Song 1's error is the one that must end the job, while song 2's page repeats for as long as
    // it is asked for.
    transport.Script(SongPageUrl(1), {ScriptedAnswer::CutAfter({"<html>"}, "song 1 cut")});
    transport.Script(SongPageUrl(2), {ScriptedAnswer::Page(LoadFixture("extract/fixtures/verification-page.html"))});
    std::mutex mutex;
    std::condition_variable changed;
    bool songTwoAsked = false;
    transport.OnRequest([&](const std::string& url) {
        std::unique_lock lock(mutex);
        if (url == SongPageUrl(2)) {
            // The flag stays set, so it does not matter which request arrives first: if song 2 has
            // already asked, song 1 goes on without sleeping.
            songTwoAsked = true;
            changed.notify_all();
        } else {
            // Song 1 fails only once song 2 is under way. Bounded, so that a fault fails the test.
            EXPECT_TRUE(changed.wait_for(lock, std::chrono::seconds(30), [&] { return songTwoAsked; }));
        }
    });
    const std::string page = LoadFixture("extract/fixtures/album-page.html");
    AlbumJob job;
    job.nSongCount = 2;

    // Two jobs are needed, since song 1 waits for song 2's request. The pause gives song 1's error
    // time to be noticed: all 26 attempts of song 2 would take at least 25 pauses of 20 ms, half a
    // second.
    EXPECT_THROW(ResolveAllSongs(job, page, nullptr, {.jobs = 2, .retryWait = std::chrono::milliseconds(20)}),
                 CInternetException);

    // How many attempts song 2 makes before it stops depends on timing, so the check asks only
    // that it did not use them all.
    EXPECT_LT(transport.RequestsFor(SongPageUrl(2)), 26);
}

}  // namespace
