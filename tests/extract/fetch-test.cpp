#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "extract/AlbumRun.h"
#include "extract/PageFetch.h"
#include "extract/SongWalk.h"
#include "platform/net/InternetException.h"
#include "tests/extract/SampleAddresses.h"
#include "tests/support/CaseName.h"
#include "tests/support/ScriptedTransport.h"
#include "text/Utf8.h"

namespace {

using extracttest::kAlbumAddress;
using extracttest::kAlbumUrl;

class FetchTest : public testing::Test {
protected:
    // GoogleTest builds a new fixture for each test, so the counts start afresh and exact numbers
    // can be expected.
    ScriptedTransport transport;
    net::ScopedTransport scope{transport};
};

TEST_F(FetchTest, PageTextIsTheDecodedBodyReadWhole)
{
    // The six bytes of the two Chinese characters come last, so a body cut short would lose them.
    // The 5006 bytes become 5002 UTF-16 units.
    std::string body(5000, 'x');
    body += "夜曲";
    transport.Script(kAlbumUrl, {ScriptedAnswer::Page(body)});

    const FetchedPage page = FetchPageText(kAlbumAddress);

    EXPECT_TRUE(page.opened);
    EXPECT_EQ(page.text, std::u16string(5000, u'x') + u"夜曲");
    EXPECT_EQ(transport.SessionsOpened(), 1);
    EXPECT_EQ(transport.SessionsClosed(), 1);
    EXPECT_EQ(transport.LastAgent(), "extract-test");  // the program's own name
}

// The literals break after \x9C because the b that follows would otherwise be read as another
// hexadecimal digit of the escape.
TEST_F(FetchTest, CharacterSplitAcrossReadsIsDecodedOnce)
{
    // 夜 is E5 A4 9C: try every place a read can end inside it.
    const std::vector<std::vector<std::string>> splits = {{"a\xE5", "\xA4\x9C"
                                                                    "b"},
                                                          {"a\xE5\xA4", "\x9C"
                                                                        "b"},
                                                          {"a\xE5", "\xA4",
                                                           "\x9C"
                                                           "b"}};
    // Decoding each piece by itself would turn the parts of 夜 into replacement characters, so
    // unfinished bytes must be carried over to the next read.
    for (const auto& pieces : splits) {
        transport.Script(kAlbumUrl, {ScriptedAnswer::Pieces(pieces)});
        EXPECT_EQ(FetchPageText(kAlbumAddress).text, u"a夜b");
    }
}

TEST_F(FetchTest, MalformedBytesBecomeReplacementCharacters)
{
    // FF occurs in no UTF-8 character and gives one U+FFFD. E5 A4 begins a three-byte character
    // that the body never finishes, and the two bytes together give just one more.
    transport.Script(kAlbumUrl, {ScriptedAnswer::Pieces({"a\xFF", "b\xE5\xA4"})});
    EXPECT_EQ(FetchPageText(kAlbumAddress).text, u"a\uFFFDb\uFFFD");
}

TEST_F(FetchTest, AddressNotOpenedGivesNothing)
{
    for (const ScriptedAnswer& answer : {ScriptedAnswer::Refused(), ScriptedAnswer::NoFile()}) {
        transport.Script(kAlbumUrl, {answer});
        const FetchedPage page = FetchPageText(kAlbumAddress);
        EXPECT_FALSE(page.opened);
        EXPECT_TRUE(page.text.empty());
    }
    // Compares totals over both answers, so a session left open by either kind of failure would
    // show.
    EXPECT_EQ(transport.SessionsClosed(), transport.SessionsOpened());
}

TEST_F(FetchTest, BodyErrorEscapesAndClosesTheSession)
{
    transport.Script(kAlbumUrl, {ScriptedAnswer::CutAfter({"<html>"}, "connection cut")});
    // The counts are read once the exception has left FetchPageText, so they show that the session
    // is closed on the way out.
    EXPECT_THROW(FetchPageText(kAlbumAddress), CInternetException);
    EXPECT_EQ(transport.SessionsOpened(), 1);
    EXPECT_EQ(transport.SessionsClosed(), 1);
}

// The album page as the job fetches it: how many sessions it takes, and whether the front end
// hears that the page came (it shows the wait message then, in place of the address).
struct AlbumPageCase {
    const char* name;
    std::string url;
    std::vector<ScriptedAnswer> answers;  // none: the address is not scripted, and refused
    std::string told;
    int sessions;
};

// Refused 12 times, opened to nothing 13 times, then the page: the last attempt there is.
std::vector<ScriptedAnswer> OpenedOnTheLastAttempt()
{
    // 12 and 13 failures make 25, so the page is answer 26. With a limit one lower the job would
    // tell "fetched 0;".
    std::vector<ScriptedAnswer> answers(12, ScriptedAnswer::Refused());
    answers.insert(answers.end(), 13, ScriptedAnswer::NoFile());
    answers.push_back(ScriptedAnswer::Page("<html>album</html>"));
    return answers;
}

// An empty address is not turned away early but uses up all 26 attempts. An empty body has opened,
// so it is not tried again and costs one session.
const AlbumPageCase kAlbumPages[] = {
    {"OpenedOnTheLastAttempt", kAlbumUrl, OpenedOnTheLastAttempt(), "fetched 1;", 26},
    {"NeverOpenedAfter26Sessions", kAlbumUrl, {ScriptedAnswer::Refused()}, "fetched 0;", 26},
    {"EmptyAddressFailsEveryAttempt", "", {}, "fetched 0;", 26},
    {"EmptyBodyStillCountsAsOpened", kAlbumUrl, {ScriptedAnswer::Page("")}, "fetched 1;", 1},
};

struct FetchedTold : AlbumJobObserver {
    // The bool is promoted to int, so this writes 1 or 0.
    void AlbumPageFetched(bool fetched) override { told += "fetched " + std::to_string(fetched) + ";"; }
    std::string told;
};

// Takes the rows through WithParamInterface because FetchTest already derives from testing::Test;
// TestWithParam would bring in that base a second time.
class AlbumPageFetches : public FetchTest, public testing::WithParamInterface<AlbumPageCase> {};

TEST_P(AlbumPageFetches, TellTheFrontEndWhetherThePageCame)
{
    const AlbumPageCase& c = GetParam();
    if (!c.answers.empty())
        transport.Script(c.url, c.answers);
    FetchedTold observer;

    // None of the scripted pages holds a song marker, so no song page is requested and the
    // sessions counted are those of the album page alone.
    RunAlbumJob(text::FromUtf8(c.url), &observer);

    EXPECT_EQ(observer.told, c.told);
    EXPECT_EQ(transport.RequestsFor(c.url), c.sessions);
    EXPECT_EQ(transport.SessionsOpened(), c.sessions);
    EXPECT_EQ(transport.SessionsClosed(), c.sessions);
}

INSTANTIATE_TEST_SUITE_P(Fetch, AlbumPageFetches, testing::ValuesIn(kAlbumPages), CaseName());

// What the fetch tells besides the text: whether the address opened at all.
struct OpenedCase {
    const char* name;
    std::vector<ScriptedAnswer> answers;
    bool opened;
    std::string text;
    int requests;
};

const OpenedCase kOpened[] = {
    {"NeverOpened", {ScriptedAnswer::Refused()}, false, "", 26},
    {"EmptyBody", {ScriptedAnswer::Page("")}, true, "", 1},
    {"PageAfterTwoFailures",
     {ScriptedAnswer::Refused(), ScriptedAnswer::NoFile(), ScriptedAnswer::Page("<html>album</html>")},
     true,
     "<html>album</html>",
     3},
};

class AlbumPageOpened : public FetchTest, public testing::WithParamInterface<OpenedCase> {};

TEST_P(AlbumPageOpened, IsTold)
{
    const OpenedCase& c = GetParam();
    transport.Script(kAlbumUrl, c.answers);
    const FetchedBytes page = FetchAlbumPage(kAlbumAddress);

    EXPECT_EQ(page.opened, c.opened);
    EXPECT_EQ(page.text, c.text);
    EXPECT_EQ(transport.RequestsFor(kAlbumUrl), c.requests);
}

INSTANTIATE_TEST_SUITE_P(Fetch, AlbumPageOpened, testing::ValuesIn(kOpened), CaseName());

// The front end keeps the address: it never hears that the page came.
TEST_F(FetchTest, ErrorWhileReadingAlbumPageEndsTheJobUntold)
{
    transport.Script(kAlbumUrl, {ScriptedAnswer::CutAfter({"<html>"}, "connection cut")});
    FetchedTold observer;

    // Not even "fetched 0;" is told: the exception passes through RunAlbumJob first, so a caller
    // has to handle this ending itself.
    EXPECT_THROW(RunAlbumJob(kAlbumAddress, &observer), CInternetException);
    EXPECT_EQ(observer.told, "");
}

struct CountCase {
    const char* name;
    std::string page;
    int expected;
};

class CountSongsTest : public testing::TestWithParam<CountCase> {};

// A marker at index 0 is not counted. MarkerAtZeroThenTwo holds three markers, the first at the
// very start, and gives 2; AdjacentMarkers has an x in front, so both of its markers count.
TEST_P(CountSongsTest, CountsMarkersFromPositionOne)
{
    AlbumJob job;
    CountSongs(GetParam().page, job);
    EXPECT_EQ(job.nSongCount, GetParam().expected);
}

const std::string kIcon = "/music/images/download_icon.gif";

INSTANTIATE_TEST_SUITE_P(Positions, CountSongsTest,
                         testing::Values(CountCase{"ThreeMarkers", "<a>" + kIcon + "<b>" + kIcon + "<c>" + kIcon, 3},
                                         CountCase{"AdjacentMarkers", "x" + kIcon + kIcon, 2},
                                         CountCase{"OnlyMarkerAtZero", kIcon + "<html>", 0},
                                         CountCase{"MarkerAtZeroThenTwo", kIcon + kIcon + " " + kIcon, 2},
                                         CountCase{"CapitalsDoNotCount", "x/music/images/Download_Icon.gif", 0},
                                         CountCase{"EmptyPage", "", 0}),
                         CaseName());

TEST(CountSongsAddsTest, AddsToTheCountAlreadyThere)
{
    AlbumJob job;
    job.nSongCount = 2;
    CountSongs("x" + kIcon, job);
    EXPECT_EQ(job.nSongCount, 3);
}

}  // namespace
