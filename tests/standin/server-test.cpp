/*
 * Runs the server in the test process and checks its answers over HTTP. ServerTest loads the
 * catalogue and starts a server for each test, so the request counts on which some answers depend
 * begin at zero. Most tests send a target with Get, or raw text with Exchange, and look at status,
 * headers and body. ExtractionTest goes further and makes the server the proxy of the program's
 * own extraction, so that RunAlbumJob and ResolveSong fetch their pages from it. Expected bodies
 * come from the same page and file functions, or are written out where the exact markup matters.
 */
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "extract/AlbumJob.h"
#include "extract/AlbumRun.h"
#include "extract/SongResolver.h"
#include "sorvane/BuildSettings.h"
#include "standin/AlbumPage.h"
#include "standin/CatalogueFile.h"
#include "standin/SongFile.h"
#include "standin/SongPage.h"
#include "standin/StandinServer.h"
#include "tests/standin/SongPageAddress.h"
#include "tests/support/CaseName.h"
#include "tests/support/HttpExchange.h"
#include "tests/support/ProxyEnvironment.h"
#include "tests/support/RunningStandin.h"
#include "text/Utf8.h"

namespace {

// The target in proxy form, with scheme and host. The tests also ask for the same album by path
// alone, and both must lead to the same page and the same count.
constexpr const char* kDefaultAlbum = "http://www.google.cn/music/album?id=B65d782a644a84a7e";
constexpr const char* kDownloadIcon = "/music/images/download_icon.gif";

// The server on a free port with the shipped catalogue, fresh counts for each test.
class ServerTest : public testing::Test {
protected:
    HttpAnswer Get(std::string_view target) const { return HttpGet(m_server.Port(), target); }
    std::string Exchange(std::string_view request) const { return ExchangeRaw(m_server.Port(), request); }

    // Tells a song page from the page that asks for a code, which lacks the privacy policy
    // address. Each call is a real request and raises the song's count, so calling it once more
    // can change the next answer.
    bool IsSongPage(const std::string& songId) const
    {
        return Get(kSongPage + songId).body.find(standin::kPrivacyPolicyAddress) != std::string::npos;
    }

    // Comes before the server, which is built from it; members are constructed in the order of
    // declaration.
    const standin::Catalogue m_catalogue = standin::LoadCatalogue(SORVANE_STANDIN_CATALOGUE);
    const standin::StandinServer m_server{m_catalogue, 0};
};

// The real extraction, over libcurl, with the server as its proxy: what the program makes of the
// pages the server sends.
class ExtractionTest : public ServerTest {
protected:
    // As a member of the derived class it is built after the server, when the port is known, and
    // destroyed before the server stops.
    const ProxyEnvironment m_proxy{LoopbackProxy(m_server.Port()), ""};
};

// A song's download page as the program addresses it; song ids are ASCII.
std::u16string SongPageAddress(std::string_view id)
{
    std::u16string address = u"" SORVANE_SERVICE_BASE_URL "/music/top100/musicdownload?id=";
    // Each char widens to one UTF-16 unit, which gives the right character for ASCII only; the
    // bytes of a longer UTF-8 sequence would each become a wrong one.
    address.append(id.begin(), id.end());
    return address;
}

// Non-overlapping occurrences of `marker` in `page`.
int Count(const std::string& page, std::string_view marker)
{
    // The marker must not be empty: the search moves on by its length, so an empty one would be
    // found at the same place for ever.
    int count = 0;
    for (auto at = page.find(marker); at != std::string::npos; at = page.find(marker, at + marker.size()))
        ++count;
    return count;
}

// A request target, as a client sends it.
struct TargetCase {
    const char* name;
    const char* target;
};

class AlbumAddressTest : public ServerTest, public testing::WithParamInterface<TargetCase> {};

TEST_P(AlbumAddressTest, ServesTheAlbumPageWhateverTheHost)
{
    const HttpAnswer answer = Get(GetParam().target);
    EXPECT_EQ(answer.status, 200);
    EXPECT_EQ(answer.Header("Content-Type"), "text/html; charset=utf-8");
    // Compares the whole body with a page built directly from the catalogue, so the server may
    // neither add nor lose a byte, whichever host the target names.
    EXPECT_EQ(answer.body, standin::AlbumPage(*m_catalogue.FindAlbum("B65d782a644a84a7e"), m_catalogue));
}

INSTANTIATE_TEST_SUITE_P(Forms, AlbumAddressTest,
                         testing::Values(TargetCase{"Direct", "/music/album?id=B65d782a644a84a7e"},
                                         TargetCase{"ProxyFormServiceHost", kDefaultAlbum},
                                         TargetCase{"ProxyFormOtherHost",
                                                    "http://music.example/music/album?id=B65d782a644a84a7e"}),
                         CaseName());

TEST_F(ExtractionTest, EverySongOfTheDefaultAlbumResolvesAtOnce)
{
    const AlbumResult result = RunAlbumJob(u"" SORVANE_SERVICE_BASE_URL "/music/album?id=B65d782a644a84a7e");
    const AlbumJob& job = result.job;

    // Names as the program must hold them, with the references of the page decoded, and links with
    // their escapes and capitals intact. The list is in album order, and the comparison below
    // covers the order as well.
    const std::vector<std::pair<std::u16string, std::u16string>> expected{
        {u"晨光", u"http://file1.top100.cn/201108/65d782a644a84a01.mp3"},
        {u"海边的风", u"http://file1.top100.cn/201108/65d782a644a84a02.mp3"},
        {u"Let's 一起走", u"http://file2.top100.cn/201108/65d782a644a84a03.mp3"},
        {u"雨 & 晴", u"http://file2.top100.cn/201108/65d782a644a84a04.mp3"},
        {u"夜航", u"http://file3.top100.cn/201108/%E5%A4%9C%E8%88%AA.mp3"},
        {u"远方来信", u"http://file3.top100.cn/201108/65D782A644A84A06.MP3"},
        {u"月光下的小城", u"http://file1.top100.cn/201108/65d782a644a84a07.mp3"},
        {u"星河", u"http://file1.top100.cn/201108/65d782a644a84a08.mp3"},
        {u"第一场雪", u"http://file2.top100.cn/201108/65d782a644a84a09.mp3"},
        {u"回家的路", u"http://file2.top100.cn/201108/65d782a644a84a10.mp3"},
        {u"再见夏天", u"http://file3.top100.cn/201108/65d782a644a84a11.mp3"},
    };
    EXPECT_EQ(job.nSongCount, 11);
    EXPECT_TRUE(job.failed.empty());
    std::vector<std::pair<std::u16string, std::u16string>> resolved;
    // Reduces each entry to the two fields the list above gives, so that one comparison shows
    // every difference at once.
    for (const SongEntry& song : job.songs)
        resolved.emplace_back(song.strName, song.strLink);
    EXPECT_EQ(resolved, expected);

    const std::map<std::string, int> counts = StandinRequestCounts(m_server.Port());
    // A count of exactly 1 shows that no song page was asked for twice. at() throws for an address
    // never requested, which fails the test too.
    for (const std::string& id : m_catalogue.FindAlbum("B65d782a644a84a7e")->songIds)
        EXPECT_EQ(counts.at("/music/top100/musicdownload?id=" + id), 1) << id;
}

struct DefaultSongCase {
    const char* name;
    const char* id;
    const char* nameCell;  // as the page writes it
    std::u16string resolvedName;
    std::u16string link;
};

class DefaultSongTest : public ExtractionTest, public testing::WithParamInterface<DefaultSongCase> {};

TEST_P(DefaultSongTest, ServesTheNameCellAsWritten)
{
    const std::string page = Get(kSongPage + std::string(GetParam().id)).body;
    // The closing tag is part of the text searched for, so a name with something after it does not
    // match.
    EXPECT_NE(page.find(std::string("<td class=\"td-song-name\">") + GetParam().nameCell + "</td>"), std::string::npos)
        << page;
}

TEST_P(DefaultSongTest, ResolvesToTheNameAndLink)
{
    std::u16string name;
    std::u16string link;
    // Fetches the page through the proxy, so this covers the way from the catalogue to the
    // program's strings, while the test above looks only at the markup.
    ASSERT_TRUE(ResolveSong(name, link, SongPageAddress(GetParam().id)));
    EXPECT_EQ(name, GetParam().resolvedName);
    EXPECT_EQ(link, GetParam().link);
}

// The same names in both forms: on the page 雨 is &#38632;, the apostrophe &#39; and the ampersand
// &amp;, and the program must turn all of them back. The last two cases guard the link, once with
// percent escapes and once with capital letters in the file name.
INSTANTIATE_TEST_SUITE_P(
    Songs, DefaultSongTest,
    testing::Values(DefaultSongCase{"Apostrophe", "S65d782a644a84a03", "Let&#39;s &#19968;&#36215;&#36208;",
                                    u"Let's 一起走", u"http://file2.top100.cn/201108/65d782a644a84a03.mp3"},
                    DefaultSongCase{"Ampersand", "S65d782a644a84a04", "&#38632; &amp; &#26228;", u"雨 & 晴",
                                    u"http://file2.top100.cn/201108/65d782a644a84a04.mp3"},
                    DefaultSongCase{"EscapedFileName", "S65d782a644a84a05", "&#22812;&#33322;", u"夜航",
                                    u"http://file3.top100.cn/201108/%E5%A4%9C%E8%88%AA.mp3"},
                    DefaultSongCase{"CapitalExtension", "S65d782a644a84a06", "&#36828;&#26041;&#26469;&#20449;",
                                    u"远方来信", u"http://file3.top100.cn/201108/65D782A644A84A06.MP3"}),
    CaseName());

// The songs of the album of long names, which the program must take whole and unchanged.
struct LongNameCase {
    const char* name;
    const char* id;
};

class LongNameTest : public ExtractionTest, public testing::WithParamInterface<LongNameCase> {};

TEST_P(LongNameTest, ResolvesToTheWholeNameAsTheCatalogueHasIt)
{
    // The expected values come from the catalogue, so the long names are not repeated here. The
    // pointer is used unchecked: an id in the cases below must exist in the shipped catalogue.
    const standin::Song& song = *m_catalogue.FindSong(GetParam().id);
    std::u16string name;
    std::u16string link;
    ASSERT_TRUE(ResolveSong(name, link, SongPageAddress(GetParam().id)));
    EXPECT_EQ(name, text::FromUtf8(song.name));
    EXPECT_EQ(link, text::FromUtf8(song.file));
}

INSTANTIATE_TEST_SUITE_P(Songs, LongNameTest,
                         testing::Values(LongNameCase{"HundredChineseCharacters", "Slongnamechinese1"},
                                         LongNameCase{"TwoHundredFiftyLetters", "Slongnameletters2"},
                                         LongNameCase{"SixtyEmoji", "Slongnameemojis03"},
                                         LongNameCase{"CharactersFatRefuses", "Snamefatrefused04"}),
                         CaseName());

TEST_F(ServerTest, WritesTheCharactersFatRefusesAsReferencesInTheSongPageAndEscapedInTheAlbumPage)
{
    // The same song is read from two pages that escape differently. The song page turns every
    // punctuation mark of the name into a number, such as &#58; for the colon and &#46; for the
    // full stop. The album page below escapes only the angle brackets and the quote, and leaves
    // the colon and the full stop alone.
    EXPECT_NE(Get(kSongPage + std::string("Snamefatrefused04"))
                  .body.find("<td class=\"td-song-name\">A&#60;B&#62;C&#58;D&#34;E&#124;F&#63;G&#42;H&#46;</td>"),
              std::string::npos);
    EXPECT_NE(
        Get("/music/album?id=Bfilelongnames001").body.find("<td class=\"song-name\">A&lt;B&gt;C:D&quot;E|F?G*H.</td>"),
        std::string::npos);
}

TEST_F(ServerTest, AsksForTheCode25TimesThenAnswersAndStartsOverAfterAReset)
{
    // Each pass makes one request, so the loop uses up all 25 refusals and the check after it is
    // the 26th request, the first to get the song page.
    for (int request = 1; request <= 25; ++request)
        ASSERT_FALSE(IsSongPage("Sasks25thenanswer")) << "request " << request;
    EXPECT_TRUE(IsSongPage("Sasks25thenanswer"));
    const std::string address = "/music/top100/musicdownload?id=Sasks25thenanswer";
    // The reset answer still holds the counts from before it: 25 + 1 = 26. The map has no other
    // entry, so the statistics request did not count itself.
    EXPECT_EQ(RequestCountsIn(Get("/__stats?reset=1").body), (std::map<std::string, int>{{address, 26}}));
    // After the reset this is the song's first request again, so the server is back to asking for
    // the code.
    EXPECT_FALSE(IsSongPage("Sasks25thenanswer"));
}

TEST_F(ServerTest, AlwaysAsksForTheCodeWhenTheSongNeverAnswers)
{
    // Goes on past the 26th request, where the song of the test above would have answered.
    for (int request = 1; request <= 27; ++request)
        ASSERT_FALSE(IsSongPage("Sneveranswersong3")) << "request " << request;
    // A different song answers at its first request, so the refusals belong to the one song and
    // not to the server as a whole.
    EXPECT_TRUE(IsSongPage("Spartialsong00004"));
}

TEST_F(ServerTest, ClosesTheConnectionWithNoAnswerAndGoesOn)
{
    const std::string request = "GET " + std::string(kSongPage) +
                                "Sconnectionclosed HTTP/1.1\r\nHost: www.google.cn\r\nConnection: close\r\n\r\n";
    // Sent as raw text, because there is no answer to parse: the connection ends without a single
    // byte.
    EXPECT_EQ(Exchange(request), "");
    // A new request must still be served, so the closed connection has not stopped the server.
    EXPECT_EQ(Get(kDefaultAlbum).status, 200);
}

TEST_F(ServerTest, CutsTheBodyShortOfItsAnnouncedLength)
{
    const HttpAnswer answer = Get(kSongPage + std::string("Sbodycutmidstream"));
    EXPECT_EQ(answer.status, 200);
    // Some of the body must arrive, which sets a cut in the middle apart from an answer with no
    // body at all.
    EXPECT_FALSE(answer.body.empty());
    // The header announces more bytes than came. stoul throws if the header is missing or not a
    // number, and that fails the test as well.
    EXPECT_GT(std::stoul(answer.Header("Content-Length")), answer.body.size());
}

struct AlbumScenarioCase {
    const char* name;
    const char* id;
    int status;
    int blocks;
    int icons;
    bool emptyBody;
};

class AlbumScenarioTest : public ServerTest, public testing::WithParamInterface<AlbumScenarioCase> {};

TEST_P(AlbumScenarioTest, AnswersAsTheScenarioSays)
{
    const HttpAnswer answer = Get("http://www.google.cn/music/album?id=" + std::string(GetParam().id));
    EXPECT_EQ(answer.status, GetParam().status);
    // Blocks and icons are counted separately because a page may hold more icons than songs.
    EXPECT_EQ(Count(answer.body, "<tbody id="), GetParam().blocks);
    EXPECT_EQ(Count(answer.body, kDownloadIcon), GetParam().icons);
    EXPECT_EQ(answer.body.empty(), GetParam().emptyBody);
}

// EmptyBody and NoSongs both give zero blocks and icons with status 200; only the last field tells
// them apart, since NoSongs still sends a page. The error and the unknown album carry a body too.
// MoreIconsThanBlocks has 4 icons for 3 blocks, so the extraction would count one place that no
// block fills.
INSTANTIATE_TEST_SUITE_P(Albums, AlbumScenarioTest,
                         testing::Values(AlbumScenarioCase{"EmptyBody", "Balbumbodyisempty", 200, 0, 0, true},
                                         AlbumScenarioCase{"ErrorStatus", "Balbumserveserror", 500, 0, 0, false},
                                         AlbumScenarioCase{"NoSongs", "Balbumwithnosongs", 200, 0, 0, false},
                                         AlbumScenarioCase{"MoreIconsThanBlocks", "Bfouricons3blocks", 200, 3, 4,
                                                           false},
                                         AlbumScenarioCase{"Benchmark", "Bbenchmark300song", 200, 300, 300, false},
                                         AlbumScenarioCase{"Unknown", "Bnosuchalbum00000", 404, 0, 0, false}),
                         CaseName());

struct SongFileCase {
    const char* name;
    const char* target;
    const char* songId;
};

class SongFileTest : public ServerTest, public testing::WithParamInterface<SongFileCase> {};

TEST_P(SongFileTest, ServesTheSongsFileAtTheListedAddress)
{
    const HttpAnswer answer = Get(GetParam().target);
    EXPECT_EQ(answer.status, 200);
    EXPECT_EQ(answer.Header("Content-Type"), "audio/mpeg");
    // The expected bytes are computed from the song itself, so the test also fails if the address
    // leads to another song's file.
    EXPECT_EQ(answer.body, standin::SongFileBytes(*m_catalogue.FindSong(GetParam().songId)));
}

// The targets are the addresses as the catalogue lists them, with one level of percent escapes and
// with capitals kept.
INSTANTIATE_TEST_SUITE_P(
    Files, SongFileTest,
    testing::Values(
        SongFileCase{"Plain", "http://file1.top100.cn/201108/65d782a644a84a01.mp3", "S65d782a644a84a01"},
        SongFileCase{"EscapedFileName", "http://file3.top100.cn/201108/%E5%A4%9C%E8%88%AA.mp3", "S65d782a644a84a05"},
        SongFileCase{"CapitalExtension", "http://file3.top100.cn/201108/65D782A644A84A06.MP3", "S65d782a644a84a06"},
        SongFileCase{"GeneratedSong", "http://file1.top100.cn/bench/300.mp3", "Sbenchmarksong300"},
        SongFileCase{"AlbumFileSize", "http://file2.top100.cn/download-small/006.mp3", "Sdownloadsmall006"}),
    CaseName());

class UnknownAddressTest : public ServerTest, public testing::WithParamInterface<TargetCase> {};

TEST_P(UnknownAddressTest, GetsA404Page)
{
    const HttpAnswer answer = Get(GetParam().target);
    EXPECT_EQ(answer.status, 404);
    // The body must be a page and not only a bare status.
    EXPECT_NE(answer.body.find("<html>"), std::string::npos);
}

// FileNameEscapedTwice is the address from EscapedFileName above with every % written as %25, the
// way the song page's download link carries it. The server does not undo that extra level, so a
// client that forgets to decode the link gets a 404 instead of the file.
INSTANTIATE_TEST_SUITE_P(
    Addresses, UnknownAddressTest,
    testing::Values(TargetCase{"Root", "/"}, TargetCase{"UnknownPath", "http://www.google.cn/music/nothing"},
                    TargetCase{"UnknownSong", "http://www.google.cn/music/top100/musicdownload?id=Snosuchsong000000"},
                    TargetCase{"UnknownFile", "http://file1.top100.cn/201108/missing.mp3"},
                    TargetCase{"FileNameEscapedTwice",
                               "http://file3.top100.cn/201108/%25E5%25A4%259C%25E8%2588%25AA.mp3"}),
    CaseName());

struct RequestCase {
    const char* name;
    const char* request;
};

class MalformedRequestTest : public ServerTest, public testing::WithParamInterface<RequestCase> {};

TEST_P(MalformedRequestTest, Gets400AndTheServerGoesOn)
{
    // The text goes out exactly as the case gives it, since these requests break the form that a
    // normal client keeps.
    EXPECT_EQ(ParseHttpAnswer(Exchange(GetParam().request)).status, 400);
    EXPECT_EQ(Get(kDefaultAlbum).status, 200);
}

// Each case spoils the request line in its own way: no structure at all, no version after the
// target, a blank that splits the target in two, a method that does not exist, and a version that
// does not exist. The last three have a Host header, so its absence cannot be the reason for the
// 400.
INSTANTIATE_TEST_SUITE_P(Requests, MalformedRequestTest,
                         testing::Values(RequestCase{"Garbage", "GARBAGE\r\n\r\n"},
                                         RequestCase{"NoVersion", "GET /music/album?id=B65d782a644a84a7e\r\n\r\n"},
                                         RequestCase{"BlankInTarget", "GET /a b HTTP/1.1\r\nHost: x\r\n\r\n"},
                                         RequestCase{"UnknownMethod", "FETCH / HTTP/1.1\r\nHost: x\r\n\r\n"},
                                         RequestCase{"UnknownVersion", "GET / HTTP/9.9\r\nHost: x\r\n\r\n"}),
                         CaseName());

TEST_F(ServerTest, StatsCountEachAddressButNotThemselves)
{
    Get(kDefaultAlbum);
    Get("/music/album?id=B65d782a644a84a7e");
    Get(kSongPage + std::string("S65d782a644a84a01"));
    // The first two requests name the same album in proxy and in direct form. Both count under the
    // path and query alone, which makes 2.
    const std::map<std::string, int> expected{{"/music/album?id=B65d782a644a84a7e", 2},
                                              {"/music/top100/musicdownload?id=S65d782a644a84a01", 1}};
    const HttpAnswer stats = Get("/__stats");
    EXPECT_EQ(stats.Header("Content-Type"), "application/json");
    EXPECT_EQ(RequestCountsIn(stats.body), expected);
    // The same counts again show that the plain read before neither cleared them nor was counted.
    // This request also resets them, and works in proxy form.
    EXPECT_EQ(RequestCountsIn(Get("http://www.google.cn/__stats?reset=1").body), expected);
    // Empty because of the reset, and because the requests for the statistics leave no entry of
    // their own.
    EXPECT_EQ(RequestCountsIn(Get("/__stats").body), (std::map<std::string, int>{}));
}

}  // namespace
