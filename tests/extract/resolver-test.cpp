/*
 * Feeds ResolveSong scripted pages and checks the name and link it cuts from them, or how it gives
 * up. Most tests load a saved song page, change one detail and pass it to Resolve, which scripts
 * it for the song's address and runs the resolver. The fixture's outputs start with old values, so
 * a test can tell an emptied output from an untouched one. Request counts on the scripted
 * transport show whether a page was accepted at once or tried again up to the limit of 26.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "extract/SongResolver.h"
#include "platform/net/InternetException.h"
#include "tests/extract/SampleAddresses.h"
#include "tests/support/CaseName.h"
#include "tests/support/Fixtures.h"
#include "tests/support/ScriptedTransport.h"
#include "text/Utf8.h"

namespace {

using extracttest::kSongAddress;
using extracttest::kSongUrl;

class ResolveSongTest : public testing::Test {
protected:
    // One scripted answer is enough for any number of attempts: the tests of unusable pages count
    // 26 requests against it.
    bool Resolve(const std::string& page)
    {
        transport.Script(kSongUrl, {ScriptedAnswer::Page(page)});
        return ResolveSong(name, link, kSongAddress);
    }

    ScriptedTransport transport;
    // Declared after the transport it refers to, so it is destroyed before it.
    net::ScopedTransport scope{transport};
    std::u16string name = u"old name";
    std::u16string link = u"old link";
};

TEST_F(ResolveSongTest, SavedPageGivesNameAndLink)
{
    ASSERT_TRUE(Resolve(LoadFixture("extract/fixtures/song-page.html")));
    EXPECT_EQ(name, u"夜曲");
    EXPECT_EQ(link, u"http://file3.top100.cn/201108/A0f3/Yequ.mp3");
    EXPECT_EQ(transport.RequestsFor(kSongUrl), 1);
}

TEST_F(ResolveSongTest, EscapedPercentsCollapseAndCapitalExtensionIsKept)
{
    ASSERT_TRUE(Resolve(LoadFixture("extract/fixtures/song-page-escaped.html")));
    EXPECT_EQ(name, u"Don't Cry & 哭");
    // The escapes stay in the link as single-percent sequences and are not decoded into
    // characters.
    EXPECT_EQ(link, u"http://file5.top100.cn/201108/%E5%A4%9C/Dont%20Cry.MP3");
}

TEST_F(ResolveSongTest, PageWithoutNameCellResolvesWithEmptyName)
{
    std::string page = LoadFixture("extract/fixtures/song-page.html");
    // 25 is the length of the row tag being removed. Were the tag not in the saved page, erase
    // would throw instead of leaving the page unchanged.
    page.erase(page.find("<tr class=\"meta-data-tr\">"), 25);
    ASSERT_TRUE(Resolve(page));
    // Empty rather than "old name": a song that resolves overwrites the name even when none was
    // found.
    EXPECT_EQ(name, u"");
    EXPECT_EQ(link, u"http://file3.top100.cn/201108/A0f3/Yequ.mp3");
}

// Pages that resolve at the first attempt, with what the cuts give.
struct ResolvedCase {
    const char* name;
    // Edits the test's own copy of the saved page before it is served.
    std::function<void(std::string&)> change;
    std::u16string expectedName;
    std::u16string expectedLink;
};

// Takes just the parameter interface, because ResolveSongTest already brings in testing::Test and
// a second copy of that base would clash.
class ResolvedPageTest : public ResolveSongTest, public testing::WithParamInterface<ResolvedCase> {};

TEST_P(ResolvedPageTest, CutsTheNameAndTheLink)
{
    std::string page = LoadFixture("extract/fixtures/song-page.html");
    GetParam().change(page);
    ASSERT_TRUE(Resolve(page));
    EXPECT_EQ(name, GetParam().expectedName);
    EXPECT_EQ(link, GetParam().expectedLink);
    EXPECT_EQ(transport.RequestsFor(kSongUrl), 1);
}

INSTANTIATE_TEST_SUITE_P(
    Pages, ResolvedPageTest,
    testing::Values(
        // The extension is found whatever its case, and keeps the page's letters.
        ResolvedCase{"MixedCaseExtension", [](std::string& page) { ReplaceAll(page, "Yequ.mp3", "Yequ.Mp3"); }, u"夜曲",
                     u"http://file3.top100.cn/201108/A0f3/Yequ.Mp3"},
        // No "</td>" after the name marker: the name is empty, the song still resolves.
        ResolvedCase{"NoCellEndAfterTheName", [](std::string& page) { ReplaceAll(page, "</td>", "</th>"); }, u"",
                     u"http://file3.top100.cn/201108/A0f3/Yequ.mp3"}),
    CaseName());

TEST_F(ResolveSongTest, VerificationPagesAreRetriedUntilTheLastAttempt)
{
    // 25 unusable answers, with the good page appended as the 26th, so success depends on the very
    // last attempt being made.
    std::vector<ScriptedAnswer> answers(25,
                                        ScriptedAnswer::Page(LoadFixture("extract/fixtures/verification-page.html")));
    // A refused connection and a missing file replace two of the pages, showing that each uses up
    // one attempt just as a verification page does.
    answers[3] = ScriptedAnswer::Refused();
    answers[4] = ScriptedAnswer::NoFile();
    answers.push_back(ScriptedAnswer::Page(LoadFixture("extract/fixtures/song-page.html")));
    transport.Script(kSongUrl, answers);

    ASSERT_TRUE(ResolveSong(name, link, kSongAddress));
    EXPECT_EQ(name, u"夜曲");
    EXPECT_EQ(transport.RequestsFor(kSongUrl), 26);
}

TEST_F(ResolveSongTest, BodyErrorIsNotCaught)
{
    transport.Script(kSongUrl, {ScriptedAnswer::CutAfter({"<html>"}, "connection cut")});
    // An error in the middle of the body leaves ResolveSong as an exception, whereas the refused
    // connection in the test above led to another attempt.
    EXPECT_THROW(ResolveSong(name, link, kSongAddress), CInternetException);
}

// Pages that hold no usable link: each is retried like a verification page, and after the
// 26th attempt the song fails with its outputs untouched.
struct UnusableCase {
    const char* name;
    std::function<void(std::string&)> spoil;
};

// Changes the first occurrence only. If the text is missing, find gives npos and replace throws,
// so a case cannot pass by serving an unspoiled page.
void Replace(std::string& page, const std::string& from, const std::string& to)
{
    page.replace(page.find(from), from.size(), to);
}

class UnusablePageTest : public ResolveSongTest, public testing::WithParamInterface<UnusableCase> {};

TEST_P(UnusablePageTest, FailsAfter26AttemptsLeavingOutputs)
{
    std::string page = LoadFixture("extract/fixtures/song-page.html");
    GetParam().spoil(page);

    EXPECT_FALSE(Resolve(page));
    EXPECT_EQ(name, u"old name");
    EXPECT_EQ(link, u"old link");
    EXPECT_EQ(transport.RequestsFor(kSongUrl), 26);
    // Each attempt opens a session of its own, and equal counts show that failed attempts close
    // theirs too.
    EXPECT_EQ(transport.SessionsOpened(), 26);
    EXPECT_EQ(transport.SessionsClosed(), 26);
}

INSTANTIATE_TEST_SUITE_P(
    Pages, UnusablePageTest,
    testing::Values(
        UnusableCase{"VerificationPage",
                     [](std::string& page) { page = LoadFixture("extract/fixtures/verification-page.html"); }},
        UnusableCase{"EmptyPage", [](std::string& page) { page.clear(); }},
        UnusableCase{"NoLinkMarker", [](std::string& page) { Replace(page, "/music/top100/url", "/music/top100/go"); }},
        UnusableCase{"LinkMarkerOnlyBeforePrivacyAddress",
                     [](std::string& page) {
                         // Moves everything from the download block onwards to a place before the
                         // table. The link marker is still in the page, but in the wrong position.
                         // The text is copied before the erase, which would otherwise lose it.
                         const std::string link = page.substr(page.find("<div class=\"download\">"));
                         page.erase(page.find("<div class=\"download\">"));
                         page.insert(page.find("<table"), link);
                         Replace(page, "/privatepolicy.html\"", "/privatepolicy.html\" ");
                     }},
        UnusableCase{"PageEndsInsideLink", [](std::string& page) { page.erase(page.find("&amp;ct=")); }},
        UnusableCase{"NoFileHost", [](std::string& page) { Replace(page, "http://file3", "http://music3"); }},
        UnusableCase{"NoExtension", [](std::string& page) { Replace(page, "Yequ.mp3", "Yequ.wma"); }},
        // A link that would break the report's one-link-a-line, or steer a terminal.
        UnusableCase{"LineBreakInLink", [](std::string& page) { Replace(page, "/A0f3/", "/A0f3\r\n/"); }},
        UnusableCase{"EscapeInLink", [](std::string& page) { Replace(page, "/A0f3/", "/\x1b[2J/"); }},
        UnusableCase{"ExtensionOnlyBeforeFileHost",
                     [](std::string& page) {
                         // Puts an .mp3 ahead of the file host and gives the real file another
                         // extension. A search for the extension that began before the host would
                         // wrongly accept this page.
                         Replace(page, "q=http://file3.top100.cn/201108/A0f3/Yequ.mp3",
                                 "q=preview.mp3&amp;next=http://file3.top100.cn/201108/A0f3/Yequ.wma");
                     }}),
    CaseName());

}  // namespace
