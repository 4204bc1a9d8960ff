#include <gtest/gtest.h>

#include "standin/CatalogueFile.h"
#include "standin/Html.h"
#include "standin/SilentMp3.h"
#include "standin/SongPage.h"
#include "standin/StandinServer.h"
#include "tests/standin/PageCuts.h"
#include "tests/support/CaseName.h"
#include "tests/support/HttpExchange.h"

namespace {

using standintest::Occurrences;

constexpr const char* kDefaultAlbum = "http://www.google.cn/music/album?id=B65d782a644a84a7e";
constexpr const char* kSongPage = "http://www.google.cn/music/top100/musicdownload?id=";
constexpr const char* kDownloadIcon = "/music/images/download_icon.gif";

// The server on a free port with the shipped catalogue, fresh counts for each test.
class ServerTest : public testing::Test {
protected:
    HttpAnswer Get(std::string_view target) const { return HttpGet(m_server.Port(), target); }
    std::string Exchange(std::string_view request) const { return ExchangeRaw(m_server.Port(), request); }

    bool IsSongPage(const std::string& songId) const
    {
        return Get(kSongPage + songId).body.find(standin::kPrivacyPolicyAddress) != std::string::npos;
    }

    const standin::Catalogue m_catalogue = standin::LoadCatalogue(SORVANE_STANDIN_CATALOGUE);
    const standin::StandinServer m_server{m_catalogue, 0};
};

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
    EXPECT_EQ(standintest::SongBlockIds(answer.body), m_catalogue.FindAlbum("B65d782a644a84a7e")->songIds);
    EXPECT_EQ(Occurrences(answer.body, kDownloadIcon), 11);
}

INSTANTIATE_TEST_SUITE_P(Forms, AlbumAddressTest,
                         testing::Values(TargetCase{"Direct", "/music/album?id=B65d782a644a84a7e"},
                                         TargetCase{"ProxyFormServiceHost", kDefaultAlbum},
                                         TargetCase{"ProxyFormOtherHost",
                                                    "http://music.example/music/album?id=B65d782a644a84a7e"}),
                         CaseName());

TEST_F(ServerTest, EverySongOfTheDefaultAlbumResolvesAtOnce)
{
    for (const std::string& id : m_catalogue.FindAlbum("B65d782a644a84a7e")->songIds) {
        const standin::Song& song = *m_catalogue.FindSong(id);
        const std::string page = Get(kSongPage + id).body;
        EXPECT_EQ(standintest::CutName(page), standin::AsCharacterReferences(song.name)) << id;
        EXPECT_EQ(standintest::CutLink(page), song.file) << id;
    }
}

struct DefaultSongCase {
    const char* name;
    const char* id;
    const char* nameCell;
    const char* link;
};

class DefaultSongTest : public ServerTest, public testing::WithParamInterface<DefaultSongCase> {};

TEST_P(DefaultSongTest, YieldsTheNameCellAndLink)
{
    const std::string page = Get(kSongPage + std::string(GetParam().id)).body;
    EXPECT_EQ(standintest::CutName(page), GetParam().nameCell);
    EXPECT_EQ(standintest::CutLink(page), GetParam().link);
}

INSTANTIATE_TEST_SUITE_P(
    Songs, DefaultSongTest,
    testing::Values(DefaultSongCase{"Apostrophe", "S65d782a644a84a03", "Let&#39;s &#19968;&#36215;&#36208;",
                                    "http://file2.top100.cn/201108/65d782a644a84a03.mp3"},
                    DefaultSongCase{"Ampersand", "S65d782a644a84a04", "&#38632; &amp; &#26228;",
                                    "http://file2.top100.cn/201108/65d782a644a84a04.mp3"},
                    DefaultSongCase{"EscapedFileName", "S65d782a644a84a05", "&#22812;&#33322;",
                                    "http://file3.top100.cn/201108/%E5%A4%9C%E8%88%AA.mp3"},
                    DefaultSongCase{"CapitalExtension", "S65d782a644a84a06", "&#36828;&#26041;&#26469;&#20449;",
                                    "http://file3.top100.cn/201108/65D782A644A84A06.MP3"}),
    CaseName());

TEST_F(ServerTest, AsksForTheCode25TimesThenAnswersAndStartsOverAfterAReset)
{
    for (int request = 1; request <= 25; ++request)
        ASSERT_FALSE(IsSongPage("Sasks25thenanswer")) << "request " << request;
    EXPECT_TRUE(IsSongPage("Sasks25thenanswer"));
    const std::string address = "/music/top100/musicdownload?id=Sasks25thenanswer";
    EXPECT_EQ(Get("/__stats?reset=1").body, "{\"" + address + "\": 26}");
    EXPECT_FALSE(IsSongPage("Sasks25thenanswer"));
}

TEST_F(ServerTest, AlwaysAsksForTheCodeWhenTheSongNeverAnswers)
{
    for (int request = 1; request <= 27; ++request)
        ASSERT_FALSE(IsSongPage("Sneveranswersong3")) << "request " << request;
    EXPECT_TRUE(IsSongPage("Spartialsong00004"));
}

TEST_F(ServerTest, ClosesTheConnectionWithNoAnswerAndGoesOn)
{
    const std::string request = "GET " + std::string(kSongPage) +
                                "Sconnectionclosed HTTP/1.1\r\nHost: www.google.cn\r\nConnection: close\r\n\r\n";
    EXPECT_EQ(Exchange(request), "");
    EXPECT_EQ(Get(kDefaultAlbum).status, 200);
}

TEST_F(ServerTest, CutsTheBodyShortOfItsAnnouncedLength)
{
    const HttpAnswer answer = Get(kSongPage + std::string("Sbodycutmidstream"));
    EXPECT_EQ(answer.status, 200);
    EXPECT_FALSE(answer.body.empty());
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
    EXPECT_EQ(Occurrences(answer.body, "<tbody id="), GetParam().blocks);
    EXPECT_EQ(Occurrences(answer.body, kDownloadIcon), GetParam().icons);
    EXPECT_EQ(answer.body.empty(), GetParam().emptyBody);
}

INSTANTIATE_TEST_SUITE_P(Albums, AlbumScenarioTest,
                         testing::Values(AlbumScenarioCase{"EmptyBody", "Balbumbodyisempty", 200, 0, 0, true},
                                         AlbumScenarioCase{"ErrorStatus", "Balbumserveserror", 500, 0, 0, false},
                                         AlbumScenarioCase{"NoSongs", "Balbumwithnosongs", 200, 0, 0, false},
                                         AlbumScenarioCase{"MoreIconsThanBlocks", "Bfouricons3blocks", 200, 3, 4,
                                                           false},
                                         AlbumScenarioCase{"Benchmark", "Bbenchmark300song", 200, 300, 300, false},
                                         AlbumScenarioCase{"Unknown", "Bnosuchalbum00000", 404, 0, 0, false}),
                         CaseName());

class SongFileTest : public ServerTest, public testing::WithParamInterface<TargetCase> {};

TEST_P(SongFileTest, ServesASilentMp3AtTheListedAddress)
{
    const HttpAnswer answer = Get(GetParam().target);
    EXPECT_EQ(answer.status, 200);
    EXPECT_EQ(answer.Header("Content-Type"), "audio/mpeg");
    EXPECT_EQ(answer.body, standin::SilentMp3());
}

INSTANTIATE_TEST_SUITE_P(
    Files, SongFileTest,
    testing::Values(TargetCase{"Plain", "http://file1.top100.cn/201108/65d782a644a84a01.mp3"},
                    TargetCase{"EscapedFileName", "http://file3.top100.cn/201108/%E5%A4%9C%E8%88%AA.mp3"},
                    TargetCase{"CapitalExtension", "http://file3.top100.cn/201108/65D782A644A84A06.MP3"},
                    TargetCase{"GeneratedSong", "http://file1.top100.cn/bench/300.mp3"}),
    CaseName());

class UnknownAddressTest : public ServerTest, public testing::WithParamInterface<TargetCase> {};

TEST_P(UnknownAddressTest, GetsA404Page)
{
    const HttpAnswer answer = Get(GetParam().target);
    EXPECT_EQ(answer.status, 404);
    EXPECT_NE(answer.body.find("<html>"), std::string::npos);
}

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
    EXPECT_EQ(ParseHttpAnswer(Exchange(GetParam().request)).status, 400);
    EXPECT_EQ(Get(kDefaultAlbum).status, 200);
}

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
    const std::string expected = "{\"/music/album?id=B65d782a644a84a7e\": 2, "
                                 "\"/music/top100/musicdownload?id=S65d782a644a84a01\": 1}";
    const HttpAnswer stats = Get("/__stats");
    EXPECT_EQ(stats.Header("Content-Type"), "application/json");
    EXPECT_EQ(stats.body, expected);
    EXPECT_EQ(Get("http://www.google.cn/__stats?reset=1").body, expected);
    EXPECT_EQ(Get("/__stats").body, "{}");
}

}  // namespace
